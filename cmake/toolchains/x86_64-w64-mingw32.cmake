# SPDX-License-Identifier: MIT
# Cross-compiles for 64-bit Windows with MinGW-w64; programs run under 64-bit Wine.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(TEVORLIN_MINGW_PREFIX x86_64-w64-mingw32)
set(TEVORLIN_CLANG_MSVC_TARGET x86_64-pc-windows-msvc)
set(TEVORLIN_DLLTOOL_MACHINE i386:x86-64)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake")
