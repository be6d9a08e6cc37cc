# SPDX-License-Identifier: MIT
# The colour-tool files of a cross-built tevorlin-curve are byte for byte those of the native
# one, for power and toe curves, one gamma and three, a clamped table and mode 3, a peak scale
# per channel, and profiles of panels with their own gamma.
#   TOOL, EMULATOR ("|"-separated), REFERENCE_TOOL (the native tool), WORK_DIR
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
if(NOT EXISTS "${REFERENCE_TOOL}")
    message(FATAL_ERROR "no native tool at ${REFERENCE_TOOL}: build the default preset first "
                        "(scripts/run-tests.sh does), or set TEVORLIN_REFERENCE_CURVE")
endif()
file(MAKE_DIRECTORY "${WORK_DIR}")
set(ENV{SOURCE_DATE_EPOCH} 1700000000)
set(cases
    "--gamma=2.2"
    "--gamma=2.1,2.2,2.3"
    "--gamma=0.5,1.0,1.8"
    "--gamma=2.2|--peak-scale=300"
    "--gamma=1.5|--multiplier=1|--mode=3"
    "--gamma=2.6|--multiplier=256|--mode=3|--sub-mode=3"
    "--gamma=2.2|--panel-gamma=2.2"
    "--gamma=1.8,2.2,2.4|--panel-gamma=0.45"
    "--gamma=2.2|--peak-scale=255,240,300")
set(index 0)
set(differ "")
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" settings "${case}")
    set(formats cube spi1d icc cal)
    if(case MATCHES "panel-gamma")
        set(formats icc)
    endif()
    foreach(format IN LISTS formats)
        set(file "${WORK_DIR}/${index}.${format}")
        execute_process(COMMAND ${EMULATOR} "${TOOL}" ${settings} --format ${format} --output "${file}"
                        RESULT_VARIABLE status ERROR_QUIET)
        execute_process(COMMAND "${REFERENCE_TOOL}" ${settings} --format ${format}
                                --output "${file}.native"
                        RESULT_VARIABLE native_status ERROR_QUIET)
        if(NOT status EQUAL 0 OR NOT native_status EQUAL 0)
            message(FATAL_ERROR "${case} --format ${format}: exit ${status} (native ${native_status})")
        endif()
        file(SHA256 "${file}" digest)
        file(SHA256 "${file}.native" native_digest)
        if(NOT digest STREQUAL native_digest)
            list(APPEND differ "${case} --format ${format}")
        endif()
    endforeach()
    math(EXPR index "${index} + 1")
endforeach()
if(differ)
    string(REPLACE ";" "\n  " differ "${differ}")
    message(FATAL_ERROR "files that differ from the native tool's (see ${WORK_DIR}):\n  ${differ}")
endif()
