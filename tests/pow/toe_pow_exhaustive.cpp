// SPDX-License-Identifier: MIT
// The toe segment's whole pow domain against MPFR: every float exponent from 1.9f to 5 with
// every input 1 to 255, pow(i/256, exponent) bit for bit. Prints the pairs checked, the
// differences, a digest of every result (independent of the thread count), how often each
// phase settled a pair, and lists the pairs whose power lies within 2^-45 of a float midpoint.
//   toe_pow_exhaustive [--stride N] [--hard-cases FILE] [--unfused]
// Exits 1 on any difference. --stride N takes every Nth exponent only (a slice, for CI);
// --unfused runs the unfused first phase where the processor has FMA.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "pow/correctly_rounded_pow.h"
#include "pow/mpfr_pow.h"
#include "pow/pow_domains.h"
#include "usable_cores.h"

namespace {

using tevorlin::PowPhase;

struct Tally {
    uint64_t pairs = 0;
    uint64_t differences = 0;
    uint64_t digest = 0;  // a sum of mixed (pair, result) words: the same in any order
    uint64_t phases[5] = {};
    std::vector<std::pair<int, uint32_t>> hardCases;
};

uint64_t mixed(uint64_t v) {  // splitmix64's finaliser
    v ^= v >> 30;
    v *= 0xBF58476D1CE4E5B9ULL;
    v ^= v >> 27;
    v *= 0x94D049BB133111EBULL;
    return v ^ (v >> 31);
}

void checkExponents(uint32_t from, uint32_t to, uint32_t stride, Tally& tally) {
    for (uint32_t bits = from; bits <= to; bits += stride) {
        const double y = std::bit_cast<float>(bits);
        for (int i = 1; i < 256; ++i) {
            const double x = i / 256.0;
            const tevorlin::PowOutcome outcome = tevorlin::powWithPhase(x, y);
            const double expected = tevorlin::mpfrPow(x, y);
            ++tally.pairs;
            ++tally.phases[static_cast<int>(outcome.phase)];
            if (outcome.value != expected) {
                ++tally.differences;
                std::fprintf(stderr, "pow(%d/256, %a) = %a, MPFR %a\n", i, y, outcome.value,
                             expected);
            }
            tally.digest += mixed((uint64_t{bits} << 8 | static_cast<uint64_t>(i)) ^
                                  mixed(std::bit_cast<uint64_t>(outcome.value)));
            if (tevorlin::distanceToFloatMidpoint(outcome.value) <= 0x1p-45) {
                tally.hardCases.emplace_back(i, bits);
            }
        }
    }
}

// Blocks of exponents handed out in order, until none is left; each thread tallies its own.
void checkBlocks(uint32_t firstBits, uint32_t lastBits, uint32_t stride, bool fused,
                 std::atomic<uint32_t>& next, Tally& tally) {
    constexpr uint32_t BLOCK = 4096;
    tevorlin::probeFusedFirstPhase = fused;
    for (;;) {
        const uint64_t block = next.fetch_add(1);
        const uint64_t from = firstBits + block * BLOCK * stride;
        if (from > lastBits) {
            tevorlin::releaseMpfrThreadCaches();
            return;
        }
        const uint64_t to =
            std::min<uint64_t>(lastBits, from + static_cast<uint64_t>(BLOCK) * stride - 1);
        checkExponents(static_cast<uint32_t>(from), static_cast<uint32_t>(to), stride, tally);
    }
}

}  // namespace

int main(int argc, char** argv) {
    uint32_t stride = 1;
    const char* hardCasesPath = nullptr;
    bool fused = true;
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--stride") == 0 && k + 1 < argc) {
            stride = static_cast<uint32_t>(std::strtoul(argv[++k], nullptr, 10));
        } else if (std::strcmp(argv[k], "--hard-cases") == 0 && k + 1 < argc) {
            hardCasesPath = argv[++k];
        } else if (std::strcmp(argv[k], "--unfused") == 0) {
            fused = false;
        } else {
            std::fprintf(
                stderr, "usage: toe_pow_exhaustive [--stride N] [--hard-cases FILE] [--unfused]\n");
            return 2;
        }
    }
    const uint32_t firstBits = std::bit_cast<uint32_t>(1.9F);
    const uint32_t lastBits = std::bit_cast<uint32_t>(5.0F);
    const unsigned threads = usableCores();
    std::atomic<uint32_t> next{0};
    std::vector<Tally> tallies(threads);
    std::vector<std::thread> workers;
    workers.reserve(threads);
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back(checkBlocks, firstBits, lastBits, stride, fused, std::ref(next),
                             std::ref(tallies[t]));
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    Tally total;
    for (const Tally& tally : tallies) {
        total.pairs += tally.pairs;
        total.differences += tally.differences;
        total.digest += tally.digest;
        for (int p = 0; p < 5; ++p) {
            total.phases[p] += tally.phases[p];
        }
        total.hardCases.insert(total.hardCases.end(), tally.hardCases.begin(),
                               tally.hardCases.end());
    }
    std::printf("exponents %a to %a, every %u\n",
                static_cast<double>(std::bit_cast<float>(firstBits)),
                static_cast<double>(std::bit_cast<float>(lastBits)), stride);
    std::printf("pairs %llu\ndifferences from MPFR %llu\ndigest %016llx\n",
                static_cast<unsigned long long>(total.pairs),
                static_cast<unsigned long long>(total.differences),
                static_cast<unsigned long long>(total.digest));
    std::printf(
        "settled by: special %llu, first phase %llu, exact case %llu, accurate phase %llu, "
        "last phase %llu\n",
        static_cast<unsigned long long>(total.phases[0]),
        static_cast<unsigned long long>(total.phases[1]),
        static_cast<unsigned long long>(total.phases[2]),
        static_cast<unsigned long long>(total.phases[3]),
        static_cast<unsigned long long>(total.phases[4]));
    std::printf("powers within 2^-45 of a float midpoint %zu\n", total.hardCases.size());
    if (hardCasesPath != nullptr) {
        std::sort(total.hardCases.begin(), total.hardCases.end(), [](const auto& a, const auto& b) {
            return a.second != b.second ? a.second < b.second : a.first < b.first;
        });
        std::FILE* out = std::fopen(hardCasesPath, "w");
        if (out == nullptr) {
            std::perror(hardCasesPath);
            return 2;
        }
        bool written = std::fprintf(out,
                                    "# input i, float exponent's bits: pow(i/256, exponent) within "
                                    "2^-45 of a float midpoint\n") > 0;
        for (const auto& [input, bits] : total.hardCases) {
            written =
                written && std::fprintf(out, "%d %08x\n", input, static_cast<unsigned>(bits)) > 0;
        }
        if (std::fclose(out) != 0 || !written) {
            std::perror(hardCasesPath);
            return 2;
        }
    }
    return total.differences == 0 ? 0 : 1;
}
