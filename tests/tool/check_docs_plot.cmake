# SPDX-License-Identifier: MIT
# Redraws docs/curves.svg and checks it is unchanged; after a deliberate change to the plot run
#   tevorlin-curve --gamma 1.0,1.8,2.2,3.0 --plot docs/curves.svg
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${TOOL}" --gamma 1.0,1.8,2.2,3.0 --plot "${PLOT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "tevorlin-curve failed with ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${PLOT}" "${EXPECTED}" RESULT_VARIABLE differs)
if(differs)
    message(FATAL_ERROR "docs/curves.svg is out of date: redraw it with\n"
                        "  tevorlin-curve --gamma 1.0,1.8,2.2,3.0 --plot docs/curves.svg")
endif()
