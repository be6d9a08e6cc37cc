// SPDX-License-Identifier: MIT
// Counts heap allocations made during calls into the library: there must be none.
// Replaces glibc's allocator entry points for the whole process and forwards to it.
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "tevorlin.h"

// NOLINTBEGIN(bugprone-reserved-identifier): glibc's own names for its allocator.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* pointer);
}
// NOLINTEND(bugprone-reserved-identifier)

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void note() {
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
}
}  // namespace

extern "C" {
void* malloc(size_t size) {
    note();
    return __libc_malloc(size);
}
void* calloc(size_t nmemb, size_t size) {
    note();
    return __libc_calloc(nmemb, size);
}
void* realloc(void* ptr, size_t size) {
    note();
    return __libc_realloc(ptr, size);
}
void* memalign(size_t alignment, size_t size) {
    note();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
    note();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** memptr, size_t alignment, size_t size) {
    note();
    *memptr = __libc_memalign(alignment, size);
    return *memptr == nullptr ? 12 /* ENOMEM */ : 0;
}
void free(void* ptr) { __libc_free(ptr); }
}

int main() {
    int32_t table[TEVORLIN_TABLE_SIZE];
    // The counter itself must work, or a zero below would prove nothing.
    counting = true;
    // cppcheck-suppress unusedAllocatedMemory ; allocated only to be counted
    void* volatile probe = malloc(16);
    counting = false;
    free(probe);
    if (allocations != 1) {
        std::fprintf(stderr, "allocation counter is not wired in\n");
        return 1;
    }
    allocations = 0;

    long calls = 0;
    counting = true;
    for (int step = 0; step <= 520; ++step) {
        const double gamma = step / 100.0;  // both shapes and, above 5, rejections
        for (int32_t mode : {0, 1, 3, 7}) {
            for (int32_t peakScale : {0, 255}) {
                GeneratedGammaCurve(table, gamma, 16, peakScale, mode, 3);
                ++calls;
            }
        }
    }
    GeneratedGammaCurve(table, std::nan(""), 16, 255, 1, 0);
    GeneratedGammaCurve(nullptr, 2.2, 16, 255, 1, 0);
    counting = false;

    std::printf("%ld calls, %ld heap allocations\n", calls + 2, allocations.load());
    return allocations == 0 ? 0 : 1;
}
