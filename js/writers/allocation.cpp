// SPDX-License-Identifier: MIT
// The writers' module allocates from wasi-libc's malloc and traps when memory runs out: with
// libc++'s own operator new, a failure would reach its error reporting, which imports WASI's
// file functions, and the module imports nothing.
#include <cstdlib>
#include <new>

void* operator new(std::size_t size) {
    if (void* memory = std::malloc(size != 0 ? size : 1)) {
        return memory;
    }
    __builtin_trap();
}

void operator delete(void* memory) noexcept { std::free(memory); }

void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
