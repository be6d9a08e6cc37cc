# SPDX-License-Identifier: MIT
# Compiles the header every source includes first with the build's own arithmetic flags and
# then each unsafe flag after them, as a compiler launcher would add it: each must stop the
# compile with the header's message, and the build's flags alone must not.
#   cmake -DCOMPILER=... -DSOURCE_DIR=... "-DFLAGS=-ffast-math|-ffinite-math-only|..."
#         -P check_sources_refuse.cmake
set(header "${SOURCE_DIR}/src/exact_arithmetic.h")
set(own -x c++ -std=c++20 -fsyntax-only -ffp-contract=off -fno-fast-math)
execute_process(COMMAND "${COMPILER}" ${own} "${header}" RESULT_VARIABLE status
                ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the build's own flags do not compile ${header}:\n${err}")
endif()
string(REPLACE "|" ";" flags "${FLAGS}")
set(failures "")
foreach(flag IN LISTS flags)
    separate_arguments(words UNIX_COMMAND "${flag}")
    execute_process(COMMAND "${COMPILER}" ${own} ${words} "${header}" RESULT_VARIABLE status
                    ERROR_VARIABLE err)
    if(status EQUAL 0 OR NOT err MATCHES "Tevorlin refuses")
        list(APPEND failures "${flag}: not refused (${status}):\n${err}")
    endif()
endforeach()
if(failures)
    list(JOIN failures "\n" failures)
    message(FATAL_ERROR "${failures}")
endif()
