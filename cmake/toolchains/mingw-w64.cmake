# SPDX-License-Identifier: MIT
# What both MinGW-w64 toolchains share; TEVORLIN_MINGW_PREFIX names the target triple.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${TEVORLIN_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TEVORLIN_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TEVORLIN_MINGW_PREFIX}-windres)
set(CMAKE_OBJDUMP ${TEVORLIN_MINGW_PREFIX}-objdump CACHE FILEPATH "objdump of the cross binutils")

set(CMAKE_FIND_ROOT_PATH /usr/${TEVORLIN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs run under Wine, in a prefix of the build's own, so tests never touch ~/.wine.
find_program(TEVORLIN_WINE wine)
if(TEVORLIN_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR env "WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix"
                                      WINEDEBUG=-all ${TEVORLIN_WINE})
endif()

# Programs carry their own copy of the GCC runtime, so they run without MinGW's DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
