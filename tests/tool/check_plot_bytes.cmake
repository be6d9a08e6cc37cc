# SPDX-License-Identifier: MIT
# The plot is the same bytes on standard output as in a file, with LF line ends on every
# platform (on Windows standard output would otherwise turn each LF into CRLF).
#   TOOL, EMULATOR ("|"-separated), WORK_DIR
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(settings --gamma 1.8,2.2)
execute_process(COMMAND ${EMULATOR} "${TOOL}" ${settings} --plot - RESULT_VARIABLE piped
                OUTPUT_FILE "${WORK_DIR}/piped.svg")
execute_process(COMMAND ${EMULATOR} "${TOOL}" ${settings} --plot "${WORK_DIR}/file.svg"
                RESULT_VARIABLE written)
if(NOT piped EQUAL 0 OR NOT written EQUAL 0)
    message(FATAL_ERROR "tevorlin-curve --plot exited with ${piped} (to -) and ${written} (to a file)")
endif()
file(SHA256 "${WORK_DIR}/piped.svg" piped_digest)
file(SHA256 "${WORK_DIR}/file.svg" file_digest)
file(READ "${WORK_DIR}/file.svg" content HEX)
if(NOT piped_digest STREQUAL file_digest OR content MATCHES "^(..)*0d")
    message(FATAL_ERROR "--plot - and --plot FILE differ, or carry CR bytes: see ${WORK_DIR}")
endif()
