// SPDX-License-Identifier: MIT
// The tie-aimed stream's digests: per block of 65,536 calls, an FNV-1a digest of the calls
// themselves (so that a platform whose stream differs says so) and one of their tables.
// Built twice: against the library's export (the host, run natively, in both DLLs and, through
// --write-calls, by the WebAssembly module's test), and as the reference, whose plain
// computation takes MPFR's pow; the committed tie_stream_digests.txt is the reference's output.
//   tie_stream_digests [--x87-precision 53|64] [--blocks N] [--write-calls FILE]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pow/tie_stream.h"
#include "table_digest.h"

#ifdef TEVORLIN_STREAM_REFERENCE
#  include <thread>

#  include "pow/mpfr_pow.h"
#  include "usable_cores.h"
#else
#  include "tevorlin.h"
#endif

namespace {

using tevorlin::StreamCall;

uint64_t digestCall(uint64_t digest, const StreamCall& call) {
    const uint64_t gammaBits = std::bit_cast<uint64_t>(call.gamma);
    const uint32_t words[] = {static_cast<uint32_t>(gammaBits),
                              static_cast<uint32_t>(gammaBits >> 32),
                              static_cast<uint32_t>(call.levelMultiplier),
                              static_cast<uint32_t>(call.peakScale),
                              static_cast<uint32_t>(call.mode),
                              static_cast<uint32_t>(call.subMode)};
    return digestWords(digest, words, 6);
}

// The table of one call, by the library's export or by the reference's plain computation.
bool tableOf(const StreamCall& c, int32_t* table) {
#ifdef TEVORLIN_STREAM_REFERENCE
    return tevorlin::generateGammaCurve(table, c.gamma, c.levelMultiplier, c.peakScale, c.mode,
                                        c.subMode, tevorlin::PowPath::Plain) == 0;
#else
    return GeneratedGammaCurve(table, c.gamma, c.levelMultiplier, c.peakScale, c.mode, c.subMode) ==
           TEVORLIN_OK;
#endif
}

uint64_t blockDigest(const std::vector<StreamCall>& calls, int32_t block, bool& ok) {
    const size_t first = static_cast<size_t>(block) * tevorlin::TIE_STREAM_BLOCK;
    uint64_t digest = TABLE_DIGEST_START;
#ifdef TEVORLIN_STREAM_REFERENCE
    // MPFR's pow is slow: every thread takes its share of the block's calls, and the tables
    // are digested in the stream's order once all are made.
    std::vector<int32_t> tables(static_cast<size_t>(tevorlin::TIE_STREAM_BLOCK) *
                                tevorlin::TABLE_SIZE);
    const size_t threads = usableCores();
    std::vector<char> shareOk(threads, 1);
    std::vector<std::thread> workers;
    workers.reserve(threads);
    for (size_t t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (size_t k = t; k < static_cast<size_t>(tevorlin::TIE_STREAM_BLOCK); k += threads) {
                if (!tableOf(calls[first + k], &tables[k * tevorlin::TABLE_SIZE])) {
                    shareOk[t] = 0;
                }
            }
            tevorlin::releaseMpfrThreadCaches();
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    for (size_t k = 0; k < static_cast<size_t>(tevorlin::TIE_STREAM_BLOCK); ++k) {
        digest = digestTable(digest, &tables[k * tevorlin::TABLE_SIZE]);
    }
    for (const char fine : shareOk) {
        ok = ok && fine != 0;
    }
#else
    for (size_t k = 0; k < static_cast<size_t>(tevorlin::TIE_STREAM_BLOCK); ++k) {
        int32_t table[tevorlin::TABLE_SIZE];
        ok = tableOf(calls[first + k], table) && ok;
        digest = digestTable(digest, table);
    }
#endif
    return digest;
}

#if (defined(__i386__) || defined(__x86_64__)) && (defined(__GNUC__) || defined(__clang__))
// The x87 unit's precision control, for the calls that follow on this thread.
void setX87Precision(int bits) {
    uint16_t control = 0;
    __asm__ __volatile__("fnstcw %0" : "=m"(control));
    control = static_cast<uint16_t>((control & ~0x0300U) | (bits == 53 ? 0x0200U : 0x0300U));
    __asm__ __volatile__("fldcw %0" : : "m"(control));
}
#else
void setX87Precision(int) {
    std::fprintf(stderr, "no x87 unit here\n");
    std::exit(2);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    int32_t blocks = tevorlin::TIE_STREAM_BLOCKS;
    const char* callsPath = nullptr;
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--x87-precision") == 0 && k + 1 < argc) {
            setX87Precision(std::atoi(argv[++k]));
        } else if (std::strcmp(argv[k], "--blocks") == 0 && k + 1 < argc) {
            blocks = std::atoi(argv[++k]);
        } else if (std::strcmp(argv[k], "--write-calls") == 0 && k + 1 < argc) {
            callsPath = argv[++k];
        } else {
            std::fprintf(stderr,
                         "usage: tie_stream_digests [--x87-precision 53|64] [--blocks N] "
                         "[--write-calls FILE]\n");
            return 2;
        }
    }
    if (blocks < 1 || blocks > tevorlin::TIE_STREAM_BLOCKS) {
        std::fprintf(stderr, "--blocks takes 1 to %d\n", tevorlin::TIE_STREAM_BLOCKS);
        return 2;
    }
    std::vector<StreamCall> calls(static_cast<size_t>(blocks) * tevorlin::TIE_STREAM_BLOCK);
    std::vector<uint64_t> callDigests(static_cast<size_t>(blocks), TABLE_DIGEST_START);
    for (size_t k = 0; k < calls.size(); ++k) {
        calls[k] = tevorlin::tieStreamCall(static_cast<int64_t>(k));
        uint64_t& digest = callDigests[k / tevorlin::TIE_STREAM_BLOCK];
        digest = digestCall(digest, calls[k]);
    }
    if (callsPath != nullptr) {
        // Each call as six little-endian 32-bit words: gamma's low and high halves, then the
        // four settings; for the WebAssembly module's test.
        std::FILE* out = std::fopen(callsPath, "wb");
        bool written = out != nullptr;
        for (size_t k = 0; written && k < calls.size(); ++k) {
            const uint64_t gammaBits = std::bit_cast<uint64_t>(calls[k].gamma);
            const uint32_t words[] = {static_cast<uint32_t>(gammaBits),
                                      static_cast<uint32_t>(gammaBits >> 32),
                                      static_cast<uint32_t>(calls[k].levelMultiplier),
                                      static_cast<uint32_t>(calls[k].peakScale),
                                      static_cast<uint32_t>(calls[k].mode),
                                      static_cast<uint32_t>(calls[k].subMode)};
            unsigned char bytes[sizeof words];
            for (size_t w = 0; w < 6; ++w) {
                for (size_t b = 0; b < 4; ++b) {
                    bytes[4 * w + b] = static_cast<unsigned char>(words[w] >> (8 * b));
                }
            }
            written = std::fwrite(bytes, sizeof bytes, 1, out) == 1;
        }
        if (out == nullptr || std::fclose(out) != 0 || !written) {
            std::perror(callsPath);
            return 2;
        }
    }

    std::vector<uint64_t> digests(static_cast<size_t>(blocks));
    bool ok = true;
    for (int32_t b = 0; b < blocks; ++b) {
        digests[static_cast<size_t>(b)] = blockDigest(calls, b, ok);
    }
    if (!ok) {
        std::fprintf(stderr, "a call of the stream was rejected\n");
        return 1;
    }
    for (size_t b = 0; b < digests.size(); ++b) {
        std::printf("block %2zu: calls %016llx tables %016llx\n", b,
                    static_cast<unsigned long long>(callDigests[b]),
                    static_cast<unsigned long long>(digests[b]));
    }
    return 0;
}
