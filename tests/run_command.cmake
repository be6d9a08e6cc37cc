# SPDX-License-Identifier: MIT
# For test scripts: run(COMMAND...) runs a command, stops the script with its output when it
# fails, and shows its output when it works.
function(run)
    execute_process(COMMAND ${ARGV} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        string(REPLACE ";" " " command "${ARGV}")
        message(FATAL_ERROR "failed (${status}): ${command}\n${out}\n${err}")
    endif()
    message(STATUS "${out}")
endfunction()
