# SPDX-License-Identifier: MIT
# Per-target settings shared by the library, its tools and its tests.

# The oldest glibc the Linux library and the release files load on (the release checks read
# the same file).
file(STRINGS "${PROJECT_SOURCE_DIR}/support/oldest_glibc.txt" TEVORLIN_OLDEST_GLIBC LIMIT_COUNT 1)

# CMAKE_SYSTEM_PROCESSOR's names for 32- and 64-bit x86.
set(TEVORLIN_X86_PROCESSORS "^(i.86|x86|X86|AMD64|x86_64)$")

# Arithmetic that gives the same tables on every platform and compiler: IEEE double in the
# order the code is written, no fused multiply-add, and SSE2 rather than x87 on 32-bit x86.
# (The library calls no C library pow: its own is correctly rounded, pow/.)
function(tevorlin_exact_arithmetic target)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${target} PRIVATE -ffp-contract=off -fno-fast-math)
        if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_SYSTEM_PROCESSOR MATCHES "${TEVORLIN_X86_PROCESSORS}")
            target_compile_options(${target} PRIVATE -msse2 -mfpmath=sse)
        endif()
    elseif(MSVC)
        target_compile_options(${target} PRIVATE /fp:precise /fp:contract-)
        if(CMAKE_SIZEOF_VOID_P EQUAL 4)
            target_compile_options(${target} PRIVATE /arch:SSE2)
        endif()
    endif()
endfunction()

# What every target of the project gets: warnings, and the sanitizers when asked for.
function(tevorlin_target_defaults target)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wconversion
                                                 -Wsign-conversion -Wshadow)
        # The same bytes from any folder: no source or build path in a binary.
        target_compile_options(${target} PRIVATE "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=."
                                                 "-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")
    elseif(MSVC)
        target_compile_options(${target} PRIVATE /W4)
    endif()
    if(MINGW)  # and at any time: no link time in the PE headers and export table
        target_link_options(${target} PRIVATE "LINKER:--no-insert-timestamp")
        # MinGW's GCC may spill 32- and 64-byte vectors to stack slots aligned to 16 bytes only
        # and move them with aligned moves (GCC bug 54412); the assembler makes every such move
        # an unaligned one, which costs nothing where the data is aligned.
        target_compile_options(${target} PRIVATE "-Wa,-muse-unaligned-vector-move")
    endif()
    if(TEVORLIN_SANITIZE)
        # Every report is fatal, so a test that trips one fails.
        target_compile_options(${target} PRIVATE -fsanitize=${TEVORLIN_SANITIZE}
                               -fno-sanitize-recover=all -fno-omit-frame-pointer -g)
        target_link_options(${target} PRIVATE -fsanitize=${TEVORLIN_SANITIZE})
    endif()
endfunction()

# Coverage counters on the library's own code; whatever links it links gcov's runtime too.
function(tevorlin_coverage target)
    if(TEVORLIN_COVERAGE)
        target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:--coverage -fprofile-update=atomic -O0 -g>)
        target_link_options(${target} PUBLIC --coverage)
    endif()
endfunction()

# The emulator that runs cross-built programs (Wine, with its settings), as one argument for
# the test scripts: its words joined by "|".
string(REPLACE ";" "|" TEVORLIN_EMULATOR_ARG "${CMAKE_CROSSCOMPILING_EMULATOR}")

# Windows looks for a program's DLLs beside it, so copy them there after linking.
function(tevorlin_dlls_beside target)
    if(WIN32 AND TEVORLIN_SHARED)
        add_custom_command(TARGET ${target} POST_BUILD
            COMMAND ${CMAKE_COMMAND} -E copy_if_different "$<TARGET_FILE:tevorlin>"
                    "$<TARGET_FILE_DIR:${target}>")
    endif()
endfunction()
