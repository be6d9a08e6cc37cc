// SPDX-License-Identifier: MIT
// The arguments the tables pass the pow, drawn at random from each of its domains.
#ifndef TEVORLIN_TESTS_POW_DOMAINS_H
#define TEVORLIN_TESTS_POW_DOMAINS_H

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>

namespace tevorlin {

enum class PowDomain { PowerCurve, ToeSegment, KneeResidual, KneeScaleAndSlope, Wide };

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
    }
    return "?";
}

// One (x, y) of the domain:
// - power curve: i/255 to a gamma in [0, 1.9], a quarter of them below 2^-20 down to 2^-60;
// - toe segment: i/256 to a float in [1.9, 5];
// - knee residual: a multiple of 2^-17 in (0, 256) to 1 - gamma, gamma in (1.9, 5];
// - knee scale and slope: 256 to gamma in [0, 5], or a knee/256 to gamma - 1;
// - wide: any x in (0, 256] (half of them log-uniform from 2^-17) to y in [-5, 5].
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
    }
    return {1.0, 1.0};
}

inline constexpr PowDomain ALL_POW_DOMAINS[] = {PowDomain::PowerCurve, PowDomain::ToeSegment,
                                                PowDomain::KneeResidual,
                                                PowDomain::KneeScaleAndSlope, PowDomain::Wide};

}  // namespace tevorlin

#endif  // TEVORLIN_TESTS_POW_DOMAINS_H
