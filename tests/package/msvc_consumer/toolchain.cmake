# SPDX-License-Identifier: MIT
# The MSVC toolchain's conventions without MSVC: clang-cl and lld-link for TEVORLIN_MSVC_TRIPLE
# (i686-pc-windows-msvc or x86_64-pc-windows-msvc), with no C runtime or Windows SDK; the host
# brings its own entry point and kernel32 import library.
#   TEVORLIN_CLANG_CL  clang-cl (or a link to clang named so)
set(CMAKE_SYSTEM_NAME Windows)
if(TEVORLIN_MSVC_TRIPLE MATCHES "^i686")
    set(CMAKE_SYSTEM_PROCESSOR X86)
else()
    set(CMAKE_SYSTEM_PROCESSOR AMD64)
endif()
set(CMAKE_C_COMPILER "${TEVORLIN_CLANG_CL}")
set(CMAKE_C_FLAGS_INIT "--target=${TEVORLIN_MSVC_TRIPLE}")
set(CMAKE_LINKER lld-link)
set(CMAKE_MT llvm-mt)
set(CMAKE_RC_COMPILER llvm-rc)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)  # nothing to link a test program against
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
