// SPDX-License-Identifier: MIT
// The arguments the tables pass the pow, drawn at random from each of its domains, and where
// within them its hardest cases lie.
#ifndef TEVORLIN_TESTS_POW_DOMAINS_H
#define TEVORLIN_TESTS_POW_DOMAINS_H

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>

#include "pow/correctly_rounded_pow.h"

namespace tevorlin {

enum class PowDomain {
    PowerCurve,
    ToeSegment,
    KneeResidual,
    KneeScaleAndSlope,
    Wide,
    LargerExponent
};

inline std::string domainName(PowDomain domain) {
    switch (domain) {
    case PowDomain::PowerCurve:
        return "PowerCurve";
    case PowDomain::ToeSegment:
        return "ToeSegment";
    case PowDomain::KneeResidual:
        return "KneeResidual";
    case PowDomain::KneeScaleAndSlope:
        return "KneeScaleAndSlope";
    case PowDomain::Wide:
        return "Wide";
    case PowDomain::LargerExponent:
        return "LargerExponent";
    }
    return "?";
}

// One (x, y) of the domain:
// - power curve: i/255 to a gamma in [0, 1.9], a quarter of them below 2^-20 down to 2^-60;
// - toe segment: i/256 to a float in [1.9, 5];
// - knee residual: a multiple of 2^-17 in (0, 256) to 1 - gamma, gamma in (1.9, 5];
// - knee scale and slope: 256 to gamma in [0, 5], or a knee/256 to gamma - 1;
// - wide: any x in (0, 256] (half of them log-uniform from 2^-17) to y in [-5, 5];
// - larger exponent: 5 < |y| <= 16, the first phase's wider radius, x = e^v with |v y| <= 700.
inline std::pair<double, double> drawPowArguments(PowDomain domain, std::mt19937_64& random) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto input = [&](int low, int high) {
        return static_cast<double>(std::uniform_int_distribution<int>(low, high)(random));
    };
    switch (domain) {
    case PowDomain::PowerCurve: {
        const double x = input(1, 255) / 255.0;
        const double y =
            random() % 4 == 0 ? std::exp2(-20.0 - 40.0 * unit(random)) : 1.9 * unit(random);
        return {x, y};
    }
    case PowDomain::ToeSegment:
        return {input(1, 255) / 256.0, static_cast<float>(1.9 + 3.1 * unit(random))};
    case PowDomain::KneeResidual:
        return {input(1, (256 << 17) - 1) * 0x1p-17, 1.0 - (5.0 - 3.1 * unit(random))};
    case PowDomain::KneeScaleAndSlope:
        if (random() % 2 == 0) {
            return {256.0, 5.0 * unit(random)};
        }
        return {input(1, (256 << 17) - 1) * 0x1p-25, (5.0 - 3.1 * unit(random)) - 1.0};
    case PowDomain::Wide: {
        const double x =
            random() % 2 == 0 ? 256.0 * unit(random) : std::exp2(-17.0 + 25.0 * unit(random));
        return {x > 0.0 ? x : 1.0, -5.0 + 10.0 * unit(random)};
    }
    case PowDomain::LargerExponent: {
        const double y = (random() % 2 == 0 ? -1.0 : 1.0) * (5.0 + 11.0 * unit(random));
        return {std::exp((2.0 * unit(random) - 1.0) * 700.0 / std::fabs(y)), y};
    }
    }
    return {1.0, 1.0};
}

inline constexpr PowDomain ALL_POW_DOMAINS[] = {
    PowDomain::PowerCurve,        PowDomain::ToeSegment, PowDomain::KneeResidual,
    PowDomain::KneeScaleAndSlope, PowDomain::Wide,       PowDomain::LargerExponent};

// The adjacent gammas in [low, high] (as their bits: positive doubles order as their bits)
// between which pow(base, gamma) * peakValue + 0.5 falls below the whole number just under
// its height at low, for 0 < base < 1 and 0 < low < high; nothing if that number is not above
// the height at high. There the power curve's entry changes with one unit in the last place.
inline std::optional<std::pair<uint64_t, uint64_t>> wholeNumberCrossing(double base,
                                                                        double peakValue,
                                                                        double low, double high) {
    const auto height = [&](double gamma) {
        return correctlyRoundedPow(base, gamma) * peakValue + 0.5;
    };
    const double target = std::floor(height(low));
    if (!(target > height(high))) {
        return std::nullopt;
    }
    uint64_t lowBits = std::bit_cast<uint64_t>(low);
    uint64_t highBits = std::bit_cast<uint64_t>(high);
    while (highBits - lowBits > 1) {
        const uint64_t middle = lowBits + (highBits - lowBits) / 2;
        (height(std::bit_cast<double>(middle)) >= target ? lowBits : highBits) = middle;
    }
    return std::pair{lowBits, highBits};
}

// p's distance, relative, to the midpoint between the float nearest it and that float's
// neighbour on p's side: where a toe segment's power is hardest to round to a float.
inline double distanceToFloatMidpoint(double p) {
    const auto f = static_cast<float>(p);
    const double neighbour = std::nextafter(f, p > f ? 1e30F : 0.0F);
    return std::fabs(p - (f + neighbour) / 2) / p;  // the midpoint is exact in double
}

}  // namespace tevorlin

#endif  // TEVORLIN_TESTS_POW_DOMAINS_H
