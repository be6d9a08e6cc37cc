# SPDX-License-Identifier: MIT
# Cross-compiles for 32-bit Windows with MinGW-w64; programs run under Wine.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(TEVORLIN_MINGW_PREFIX i686-w64-mingw32)
set(TEVORLIN_CLANG_MSVC_TARGET i686-pc-windows-msvc)
set(TEVORLIN_DLLTOOL_MACHINE i386)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake")
