// SPDX-License-Identifier: MIT
// The library's pow against MPFR's, bit for bit, with its first phase fused (where the
// processor has FMA) and unfused: 1.2 * 10^7 random arguments over its domains (in shards, so
// that they run side by side; MPFR's results kept between builds, below), the power curve's
// entries placed on their integer boundaries, the toe's powers nearest a float midpoint, the
// exact cases, arguments beyond the promise, and the special cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "pow/correctly_rounded_pow.h"
#include "pow/mpfr_pow.h"
#include "pow/pow_domains.h"

namespace tevorlin {
namespace {

constexpr int SHARDS = 4;
constexpr long DRAWS_PER_SHARD = 500000;

// pow(x, y) with the first phase fused (where the processor has FMA, else as unfused) or not:
// every result is checked both ways.
double powWithFirstPhase(double x, double y, bool fused) {
    probeFusedFirstPhase = fused;
    const double value = correctlyRoundedPow(x, y);
    probeFusedFirstPhase = true;
    return value;
}

// The result both ways where they agree, else a NaN, which no kept digest holds.
double powBothWays(double x, double y) {
    const double fused = powWithFirstPhase(x, y, true);
    return fused == powWithFirstPhase(x, y, false) ? fused
                                                   : std::numeric_limits<double>::quiet_NaN();
}

// pow(x, y) against MPFR's result, given where the caller has it already, both ways.
::testing::AssertionResult matchesMpfr(double x, double y, double expected) {
    for (const bool fused : {true, false}) {
        const double computed = powWithFirstPhase(x, y, fused);
        if (computed != expected) {
            char text[200];
            std::snprintf(text, sizeof text, "pow(%a, %a) = %a with the %s first phase, MPFR %a", x,
                          y, computed, fused ? "fused" : "unfused", expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult matchesMpfr(double x, double y) {
    return matchesMpfr(x, y, mpfrPow(x, y));
}

// MPFR's results for a shard's arguments are the same in every build; only the library's
// can differ, and MPFR takes nearly all of the time. So the first build to run a shard keeps
// what it needs of them in the folder TEVORLIN_MPFR_RESULTS names (shared by a checkout's
// builds): a digest of the shard's arguments, how many results lie in the normal range the
// pow promises, and a digest of each block of results, those outside that range counted as
// +0. A later build digests its own results the same way and asks MPFR again only in a block
// whose digest differs, to name the argument.
constexpr size_t RESULTS_BLOCK = 4096;

struct KeptResults {
    uint64_t arguments = 0;  // the digest of the shard's arguments
    int64_t checked = 0;     // results in the normal range
    std::vector<uint64_t> blocks;
};

uint64_t digestDouble(uint64_t digest, double value) {
    uint64_t bits = std::bit_cast<uint64_t>(value);
    for (int byte = 0; byte < 8; ++byte, bits >>= 8) {
        digest = (digest ^ (bits & 0xFFU)) * 0x100000001B3ULL;  // FNV-1a, 64-bit
    }
    return digest;
}

bool inPromisedRange(double value) {
    return std::fabs(value) >= 0x1p-1022 && std::fabs(value) <= 0x1.fffffffffffffp1023;
}

double asDigested(double value) { return inPromisedRange(value) ? value : 0.0; }

std::string keptResultsPath(const std::string& shardName) {
    const char* folder = std::getenv("TEVORLIN_MPFR_RESULTS");
    return folder != nullptr && *folder != '\0' ? std::string(folder) + "/" + shardName + ".bin"
                                                : std::string();
}

bool readKeptResults(const std::string& path, uint64_t arguments, size_t blocks,
                     KeptResults& kept) {
    std::ifstream in(path, std::ios::binary);
    kept.blocks.resize(blocks);
    in.read(reinterpret_cast<char*>(&kept.arguments), sizeof kept.arguments);
    in.read(reinterpret_cast<char*>(&kept.checked), sizeof kept.checked);
    in.read(reinterpret_cast<char*>(kept.blocks.data()),
            static_cast<std::streamsize>(blocks * sizeof(uint64_t)));
    return in && in.peek() == std::ifstream::traits_type::eof() && kept.arguments == arguments;
}

// Written whole under another name, then renamed: a build reading it at the same time sees
// all of it or nothing.
void keepResults(const std::string& path, const KeptResults& kept) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const std::string partial = path + "." + std::to_string(std::random_device{}()) + ".part";
    {
        std::ofstream out(partial, std::ios::binary);
        out.write(reinterpret_cast<const char*>(&kept.arguments), sizeof kept.arguments);
        out.write(reinterpret_cast<const char*>(&kept.checked), sizeof kept.checked);
        out.write(reinterpret_cast<const char*>(kept.blocks.data()),
                  static_cast<std::streamsize>(kept.blocks.size() * sizeof(uint64_t)));
    }
    std::filesystem::rename(partial, path);
}

class PowAgainstMpfr : public ::testing::TestWithParam<std::tuple<PowDomain, int>> {};

TEST_P(PowAgainstMpfr, RandomArguments) {
    const auto [domain, shard] = GetParam();
    std::mt19937_64 random(0x5EED0000U + static_cast<unsigned>(domain) * 16U +
                           static_cast<unsigned>(shard));
    std::vector<std::pair<double, double>> draws(DRAWS_PER_SHARD);
    uint64_t arguments = 0xCBF29CE484222325ULL;
    for (auto& [x, y] : draws) {
        std::tie(x, y) = drawPowArguments(domain, random);
        arguments = digestDouble(digestDouble(arguments, x), y);
    }
    const size_t blocks = (draws.size() + RESULTS_BLOCK - 1) / RESULTS_BLOCK;
    const std::string path = keptResultsPath(domainName(domain) + "_shard" + std::to_string(shard));
    KeptResults kept;
    const bool known = !path.empty() && readKeptResults(path, arguments, blocks, kept);
    KeptResults made{arguments, 0, std::vector<uint64_t>(blocks)};
    for (size_t block = 0; block < blocks; ++block) {
        const size_t first = block * RESULTS_BLOCK;
        const size_t last = std::min(draws.size(), first + RESULTS_BLOCK);
        if (known) {
            uint64_t digest = 0xCBF29CE484222325ULL;
            for (size_t k = first; k < last; ++k) {
                digest =
                    digestDouble(digest, asDigested(powBothWays(draws[k].first, draws[k].second)));
            }
            if (digest == kept.blocks[block]) {
                continue;
            }
        }
        // MPFR for each argument of the block: the first run, or a block that differs.
        uint64_t digest = 0xCBF29CE484222325ULL;
        for (size_t k = first; k < last; ++k) {
            const auto [x, y] = draws[k];
            const double expected = mpfrPow(x, y);
            digest = digestDouble(digest, asDigested(expected));
            if (!inPromisedRange(expected)) {
                continue;  // outside the normal range the pow promises
            }
            ASSERT_TRUE(matchesMpfr(x, y, expected));
            ++made.checked;
        }
        made.blocks[block] = digest;
    }
    if (known) {
        EXPECT_GT(kept.checked, DRAWS_PER_SHARD * 9 / 10);
        return;
    }
    EXPECT_GT(made.checked, DRAWS_PER_SHARD * 9 / 10);
    if (!path.empty()) {
        keepResults(path, made);
    }
}

INSTANTIATE_TEST_SUITE_P(Domains, PowAgainstMpfr,
                         ::testing::Combine(::testing::ValuesIn(ALL_POW_DOMAINS),
                                            ::testing::Range(0, SHARDS)),
                         [](const auto& named) {
                             return domainName(std::get<0>(named.param)) + "_shard" +
                                    std::to_string(std::get<1>(named.param));
                         });

// Where pow(i/255, gamma) * peakValue + 0.5 crosses a whole number as gamma moves by one
// unit in the last place: the power curve entries that any pow error would change.
TEST(PowHardCases, PowerCurveEntriesOnIntegerBoundaries) {
    std::mt19937_64 random(0xB0DA7E5U);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int k = 0; k < 3000; ++k) {
        const double x = static_cast<double>(1 + random() % 254) / 255.0;
        const double peakValue = std::exp2(4.0 + 14.0 * unit(random));
        const double low = 0.05 + 1.8 * unit(random);
        const auto crossing = wholeNumberCrossing(x, peakValue, low, low + 0.05);
        if (!crossing) {
            continue;
        }
        const auto [lowBits, highBits] = *crossing;
        for (uint64_t bits = lowBits - 2; bits <= highBits + 2; ++bits) {
            ASSERT_TRUE(matchesMpfr(x, std::bit_cast<double>(bits)));
        }
    }
}

// The toe's hardest pairs: every (i, float exponent) whose power lies within 2^-45 of a
// float midpoint, relative, as the exhaustive run (tests/pow/toe_exhaustive.sh) listed them.
TEST(PowHardCases, ToePowersNearestFloatMidpoints) {
    std::ifstream list(TEVORLIN_TOE_HARD_CASES);
    ASSERT_TRUE(list) << "cannot read " << TEVORLIN_TOE_HARD_CASES;
    std::string line;
    long cases = 0;
    while (std::getline(list, line)) {
        unsigned input = 0;
        unsigned exponentBits = 0;
        if (line.empty() || line[0] == '#' ||
            std::sscanf(line.c_str(), "%u %x", &input, &exponentBits) != 2) {
            continue;
        }
        const double y = std::bit_cast<float>(exponentBits);
        ASSERT_TRUE(matchesMpfr(input / 256.0, y));
        ++cases;
    }
    EXPECT_GT(cases, 100);
}

// Powers so near a midpoint that a first phase off by one of its correction terms (ln x's
// b^2/2, exp v's vh^2 vl/2) decides them wrongly, where its bound no longer holds.
TEST(PowHardCases, NearMidpointsThatAWeakerFirstPhaseMisrounds) {
    EXPECT_TRUE(matchesMpfr(0x1.2d2ac4a4d2d8cp+5, 0x1.351a28f2a4915p+2));
    EXPECT_TRUE(matchesMpfr(0x1.1688b6p+7, 0x1.aab041a7a27b4p+1));
}

// Powers that are doubles, and powers exactly halfway between two (rounded to even): the
// cases no approximation can settle.
TEST(PowHardCases, ExactPowersAndMidpoints) {
    struct Case {
        double x;
        double y;
    };
    std::vector<Case> cases = {{65 / 256.0, 4.0},  {29 / 256.0, 5.0},  {1 / 256.0, 2.125},
                               {16 / 256.0, 2.25}, {81 / 256.0, 0.25}, {256.0, 0.125},
                               {2.0, -3.0},        {0x1p-17, 0.5},     {0.5, 5.0},
                               {36 / 256.0, 2.5},  {225 / 256.0, 4.5}, {81 / 256.0, 3.75}};
    // Beyond the first phase's exponents: 101^8 is a midpoint.
    cases.insert(
        cases.end(),
        {{101.0, 8.0}, {3.0, 16.0}, {0.5, -16.0}, {7.0, 9.0}, {1 / 256.0, -6.5}, {6561.0, 3.875}});
    // W^3, W^5 with 54 significant bits: odd W near 2^17.8 (x = W^2, y = 1.5), near 2^10.7
    // (x = W^4, y = 1.25, and x = W^2, y = 2.5), scaled into the domain by powers of 4^k.
    for (uint64_t w = 210001; w < 210400; w += 38) {
        cases.push_back({static_cast<double>(w * w) * 0x1p-40, 1.5});
    }
    for (uint64_t w = 1641; w < 1774; w += 14) {
        cases.push_back({static_cast<double>(w * w * w * w) * 0x1p-40, 1.25});
        cases.push_back({static_cast<double>(w * w) * 0x1p-20, 2.5});
    }
    for (const Case& c : cases) {
        EXPECT_TRUE(matchesMpfr(c.x, c.y));
        const PowOutcome outcome = powWithPhase(c.x, c.y);
        EXPECT_TRUE(outcome.phase == PowPhase::Exact || outcome.phase == PowPhase::Fast)
            << std::hexfloat << c.x << "^" << c.y;
    }
}

// Powers so near a rounding boundary that the first phase leaves them to the accurate one: a
// first phase less accurate than its bound (its ln x without the b^2/2 of r^2's split, its exp
// without v^2 vl/2) decides them, wrongly.
TEST(PowHardCases, FirstPhaseNearMisses) {
    EXPECT_TRUE(matchesMpfr(0x1.2d2ac4a4d2d8cp+5, 0x1.351a28f2a4915p+2));
    EXPECT_TRUE(matchesMpfr(0x1.1688b6p+7, 0x1.aab041a7a27b4p+1));
}

// Beyond the promise, |y| > 16: MPFR's result still, never an infinity or a zero for a normal
// one. x = 1 +- k ulp with |y| up to 2^63 (where ln x's hi alone is far from ln x, and y does
// not fit the accurate phase's integer part), and x in [2^-8, 2^8], each with y ln x
// drawn across the doubles' range and past it.
TEST(PowOutsidePromise, HugeExponentsNearOneAndBeyond) {
    struct Case {
        double x;
        double y;
    };
    const Case audited[] = {
        {1 + 0x1p-52, 0x1p32},
        {1 + 0x1p-52, 0x1p40},
        {1 + 0x1p-52, -0x1p40},
        {1 - 0x1p-53, 0x1p40},
        {1 + 0x1p-52, 0x1p52},
        {1 + 0x1p-52, 0x1p61},
        {1 - 0x1p-53, 0x1p60},
        {1 + 0x1p-52, 0x1.8p31},
        {1 + 0x3p-52, 0x1.23456789p45},
        {1 + 0x1p-40, 0x1p45},
        {1 + 0x1p-20, 0x1p29},
        {1 + 0x1p-52, 0x1p62},
        {1 - 0x1p-53, -0x1p63},
        {1.5, 100.5},
        {3.0, 17.3},
        {1.0001, 7000000.0},
        {0x1p-1074, 0.0078125},
        {0x1.fffffffffffffp1023, -0.01},
    };
    for (const Case& c : audited) {
        EXPECT_TRUE(matchesMpfr(c.x, c.y));
    }
    EXPECT_EQ(correctlyRoundedPow(1 + 0x1p-52, 0x1p32), 0x1.00001000008p+0);

    std::mt19937_64 random(0xB16E7U);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    long normal = 0;
    for (int k = 0; k < 100000; ++k) {
        double x = 0.0;
        if (k % 2 == 0) {
            const auto ulps = static_cast<double>(1 + random() % (uint64_t{1} << (random() % 21)));
            x = random() % 2 == 0 ? 1.0 + ulps * 0x1p-52 : 1.0 - ulps * 0x1p-53;
        } else {
            x = std::exp2(-8.0 + 16.0 * unit(random));
        }
        const double magnitude = std::exp2(-10.0 + 19.7 * unit(random));  // |y ln x| up to 832
        const double y = (random() % 2 == 0 ? magnitude : -magnitude) / std::log(x);
        if (!(std::fabs(y) > PROMISED_Y_MAX)) {
            continue;
        }
        const double expected = mpfrPow(x, y);
        if (inPromisedRange(expected) || magnitude > 750.0) {  // normal, or surely inf or 0
            ASSERT_TRUE(matchesMpfr(x, y, expected));
            normal += inPromisedRange(expected) ? 1 : 0;
        }
    }
    EXPECT_GT(normal, 50000);
}

// C's and IEEE 754's special cases, signs of zeros and infinities included, and x < 0.
TEST(PowSpecialCases, AsCSays) {
    constexpr double INF = std::numeric_limits<double>::infinity();
    constexpr double NAN_ = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double x, y, expected;
    };
    const Case cases[] = {
        {-0.0, 3.0, -0.0}, {-0.0, -3.0, -INF}, {0.0, -3.0, INF},    {-0.0, 2.0, 0.0},
        {-0.0, -2.5, INF}, {-0.0, 0.5, 0.0},   {0.0, -INF, INF},    {-0.0, INF, 0.0},
        {NAN_, 0.0, 1.0},  {NAN_, -0.0, 1.0},  {1.0, NAN_, 1.0},    {1.0, -INF, 1.0},
        {-1.0, INF, 1.0},  {-1.0, -INF, 1.0},  {0.5, INF, 0.0},     {0.5, -INF, INF},
        {-2.0, INF, INF},  {-2.0, -INF, 0.0},  {-INF, 3.0, -INF},   {-INF, -3.0, -0.0},
        {-INF, 2.0, INF},  {-INF, -0.5, 0.0},  {INF, -2.0, 0.0},    {INF, 0.5, INF},
        {-2.0, 3.0, -8.0}, {-2.0, -2.0, 0.25}, {-0.5, 0x1p53, 0.0}, {-1.0, 0x1p60, 1.0},
        {-2.0, 0.5, NAN_}, {NAN_, 1.0, NAN_},  {2.0, NAN_, NAN_},   {-8.0, 1.0 / 3, NAN_},
    };
    for (const Case& c : cases) {
        const double computed = correctlyRoundedPow(c.x, c.y);
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(computed)) << c.x << "^" << c.y << " = " << computed;
        } else {
            EXPECT_EQ(std::bit_cast<uint64_t>(computed), std::bit_cast<uint64_t>(c.expected))
                << c.x << "^" << c.y << " = " << computed << ", not " << c.expected;
        }
    }
    // A negative x with a whole y: |x|'s correctly rounded power, signed by y's parity.
    EXPECT_TRUE(matchesMpfr(-0.7, 5.0));
    EXPECT_TRUE(matchesMpfr(-1.3, -12.0));
}

// A signalling NaN gives a quiet NaN even where a quiet one gives 1 (y = 0, x = 1), as glibc's
// pow does.
TEST(PowSpecialCases, SignallingNanGivesQuietNan) {
    constexpr double SNAN_ = std::numeric_limits<double>::signaling_NaN();
    constexpr uint64_t QUIET_BIT = uint64_t{1} << 51;
    const double cases[][2] = {{SNAN_, 0.0},  {SNAN_, -0.0}, {-SNAN_, 0.0}, {1.0, SNAN_},
                               {1.0, -SNAN_}, {SNAN_, 2.0},  {2.0, SNAN_}};
    for (const auto& [x, y] : cases) {
        const double computed = correctlyRoundedPow(x, y);
        EXPECT_TRUE(std::isnan(computed) && (std::bit_cast<uint64_t>(computed) & QUIET_BIT) != 0)
            << std::hex << std::bit_cast<uint64_t>(x) << "^" << std::bit_cast<uint64_t>(y) << " = "
            << std::bit_cast<uint64_t>(computed);
    }
}

}  // namespace
}  // namespace tevorlin
