// SPDX-License-Identifier: MIT
// The deepest stack a call uses, at every vector width this processor runs: each width's
// calls run on a thread whose stack is memory of ours, filled with a pattern first; the bytes
// the calls overwrote, less those of a thread that makes no call, are the calls' own. It must
// stay below 3 KiB. Settings that end in every branch: both shapes, the library's pow asked at
// decision boundaries, a knee left to the plain bisection; and again with every pow that
// reaches the pow's first phase sent on to its accurate phase (which about 11 pows in a
// million need) and to its last (which none is known to need): below 3 KiB too.
#include <pthread.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "fast_path_widths.h"
#include "pow/correctly_rounded_pow.h"
#include "tevorlin_internal.h"

namespace {

using tevorlin::PowPath;
using tevorlin::PowPhase;

constexpr size_t STACK_SIZE = size_t{256} * 1024;
constexpr unsigned char PATTERN = 0xA5;
constexpr size_t LIMIT = size_t{3} * 1024;

alignas(64) unsigned char stackMemory[STACK_SIZE];
int32_t table[256];  // not on the measured stack

struct Setting {
    double gamma;
    int32_t levelMultiplier, peakScale, mode, subMode;
};

constexpr Setting SETTINGS[] = {
    {0.0, 16, 255, 1, 0},
    {0.45, 16, 255, 1, 0},
    {1.0, 256, 255, 3, 3},
    {1.9, 1, 255, 0, 0},
    {1.95, 1, 255, 0, 0},
    {2.2, 16, 255, 1, 0},
    {2.2, 256, 255, 3, 3},
    {3.0, 32, 255, 3, 2},
    {5.0, 2626246, 63, 1, 0},
    {4.0, 256, 255, 3, 3},
    {0x1.778752e4960e5p+0, 3169629, 65, 1, 0},
    {2.2, 0, 255, 9, 0},
    {2.5, 2, 255, 1, 0},
};

struct Job {
    PowPath path;
    bool calls;
    PowPhase phase = PowPhase::Fast;  // the pow's phase forced, or Fast for none
};

void* run(void* argument) {
    const Job& job = *static_cast<const Job*>(argument);
    tevorlin::probeForcedPhase = job.phase;
    if (job.calls) {
        for (const Setting& s : SETTINGS) {
            tevorlin::generateGammaCurve(table, s.gamma, s.levelMultiplier, s.peakScale, s.mode,
                                         s.subMode, job.path);
        }
    }
    return nullptr;
}

// Bytes of the thread's stack the job wrote, from its top.
size_t deepest(Job job) {
    std::memset(stackMemory, PATTERN, STACK_SIZE);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstack(&attributes, stackMemory, STACK_SIZE);
    pthread_t thread;
    if (pthread_create(&thread, &attributes, run, &job) != 0) {
        std::perror("pthread_create");
        return STACK_SIZE;
    }
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    size_t untouched = 0;
    while (untouched < STACK_SIZE && stackMemory[untouched] == PATTERN) {
        ++untouched;
    }
    return STACK_SIZE - untouched;
}

}  // namespace

int main() {
    // Every call once first, on this thread: the dynamic linker's first resolution of a symbol
    // (pow, glibc's processor record) saves the whole register file on the stack, which is
    // the loader's, not a call's.
    for (const PowPath width : tevorlin::test::runnableFastWidths()) {
        Job warmUp{width, true};
        run(&warmUp);
    }
    for (const PowPath path : {PowPath::Plain, PowPath::Fast}) {
        Job warmUp{path, true};
        run(&warmUp);
    }
    const size_t idle = deepest({PowPath::Plain, false});
    bool withinLimit = true;
    std::vector<PowPath> paths{PowPath::Plain, PowPath::Fast};
    const std::vector<PowPath> widths = tevorlin::test::runnableFastWidths();
    paths.insert(paths.end(), widths.begin(), widths.end());
    const std::pair<PowPhase, const char*> phases[] = {
        {PowPhase::Fast, ""},
        {PowPhase::Accurate, ", pow's accurate phase"},
        {PowPhase::Last, ", pow's last phase"}};
    for (const auto& [phase, phaseName] : phases) {
        for (const PowPath path : paths) {
            // Below the idle thread's own depth (its exit, under qemu), a call adds nothing.
            const size_t depth = deepest({path, true, phase});
            const size_t used = depth > idle ? depth - idle : 0;
            std::printf("%-14s %5zu bytes of stack%s\n", tevorlin::test::widthName(path), used,
                        phaseName);
            withinLimit = withinLimit && used < LIMIT;
        }
    }
    if (!withinLimit) {
        std::printf("a call used %zu bytes or more\n", LIMIT);
        return 1;
    }
    return 0;
}
