# SPDX-License-Identifier: MIT
# A host example run where the library cannot be loaded: exit 1, nothing on stdout and one
# line on stderr that names the file the platform looks for.
#   HOST     the command that runs the example, its words separated by "|"
#   EXPECTED a regular expression the line must match
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" host "${HOST}")
execute_process(COMMAND ${host} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 1 OR NOT out STREQUAL "" OR NOT err MATCHES "^[^\n]*\n$" OR NOT err MATCHES "${EXPECTED}")
    message(FATAL_ERROR "${HOST} without its library: status ${status}, stdout '${out}', "
                        "stderr '${err}' (expected exit 1 and one line matching ${EXPECTED})")
endif()
