# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Runs PROGRAM with ARGS ("|"-separated) and checks that its stdout is the first lines of the
# file EXPECTED_PREFIX.
string(REPLACE "|" ";" ARGS "${ARGS}")
execute_process(COMMAND "${PROGRAM}" ${ARGS} RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} exited with ${status}")
endif()
file(READ "${EXPECTED_PREFIX}" expected)
string(LENGTH "${out}" length)
string(SUBSTRING "${expected}" 0 ${length} prefix)
if(length EQUAL 0 OR NOT out STREQUAL prefix)
    message(FATAL_ERROR "output of ${PROGRAM} is not the start of ${EXPECTED_PREFIX}:\n${out}")
endif()
