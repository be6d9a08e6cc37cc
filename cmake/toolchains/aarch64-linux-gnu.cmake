# SPDX-License-Identifier: MIT
# Cross-compiles for 64-bit Arm Linux with Debian's g++-aarch64-linux-gnu; programs run under
# qemu-user, with the cross libraries as their root.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(TEVORLIN_QEMU_AARCH64 qemu-aarch64)
if(TEVORLIN_QEMU_AARCH64)
    # The cross libraries first, also where the system has arm64 libraries of its own
    # (libc6:arm64, which the arm64 packages' build asks for): its ld.so.cache names those, and
    # a libc of another build than the cross ld.so hangs threads.
    set(CMAKE_CROSSCOMPILING_EMULATOR ${TEVORLIN_QEMU_AARCH64} -L /usr/aarch64-linux-gnu
        -E LD_LIBRARY_PATH=/usr/aarch64-linux-gnu/lib)
endif()
