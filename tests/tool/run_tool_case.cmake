# SPDX-License-Identifier: MIT
# Runs tevorlin-curve once and checks its exit status and output.
#   TOOL            the program (with EMULATOR in front when cross-compiled; its words
#                   separated by "|")
#   ARGS            its arguments, separated by "|"
#   EXPECT_EXIT     the exit status
#   EXPECT_LINES    optional: how many lines stdout must have
#   EXPECT_STDOUT   optional: a regex stdout must match
#   EXPECT_STDERR   optional: a regex stderr must match; when EXPECT_EXIT is 1 or 2 stderr
#                   must also be a single line, and for 2 (a usage error) stdout empty
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" arguments "${ARGS}")
string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
execute_process(
    COMMAND ${EMULATOR} "${TOOL}" ${arguments}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
string(REPLACE "\r" "" out "${out}")
string(REPLACE "\r" "" err "${err}")

set(failures "")
if(NOT status STREQUAL "${EXPECT_EXIT}")
    string(APPEND failures "exit status ${status}, expected ${EXPECT_EXIT}\n")
endif()
if(DEFINED EXPECT_LINES)
    string(REGEX MATCHALL "\n" newlines "${out}")
    list(LENGTH newlines lines)
    if(NOT lines EQUAL EXPECT_LINES)
        string(APPEND failures "${lines} lines on stdout, expected ${EXPECT_LINES}\n")
    endif()
endif()
if(DEFINED EXPECT_STDOUT AND NOT out MATCHES "${EXPECT_STDOUT}")
    string(APPEND failures "stdout does not match '${EXPECT_STDOUT}'\n")
endif()
if(DEFINED EXPECT_STDERR AND NOT err MATCHES "${EXPECT_STDERR}")
    string(APPEND failures "stderr does not match '${EXPECT_STDERR}'\n")
endif()
if(EXPECT_EXIT EQUAL 2 AND NOT out STREQUAL "")
    string(APPEND failures "stdout is not empty\n")
endif()
if(EXPECT_EXIT EQUAL 1 OR EXPECT_EXIT EQUAL 2)
    if(NOT err MATCHES "^tevorlin-curve: [^\n]+\n$")
        string(APPEND failures "stderr is not exactly one line\n")
    endif()
endif()

if(failures)
    message(FATAL_ERROR "tevorlin-curve ${arguments}\n${failures}--- stdout ---\n${out}--- stderr ---\n${err}")
endif()
