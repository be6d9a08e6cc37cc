# SPDX-License-Identifier: MIT
# Runs a host example with several settings and checks it prints exactly what tevorlin-curve
# prints for them, and that it refuses a rejected gamma and a setting beyond int32.
#   HOST   the command that runs the example, its words separated by "|"
#   TOOL   tevorlin-curve
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" host "${HOST}")
set(failures "")
foreach(settings IN ITEMS "" "1.0 16 255 1 0" "5 32 255 3 2" "2.2 256 255 3 3" "1.9 1 255 0 0"
                          "2.2 16 -255 7 0")
    separate_arguments(values UNIX_COMMAND "${settings}")
    set(options "")
    if(values)
        list(GET values 0 gamma)
        list(GET values 1 multiplier)
        list(GET values 2 peak)
        list(GET values 3 mode)
        list(GET values 4 sub_mode)
        set(options --gamma ${gamma} --multiplier ${multiplier} --peak-scale ${peak} --mode ${mode}
                    --sub-mode ${sub_mode})
    endif()
    execute_process(COMMAND ${host} ${values} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    execute_process(COMMAND "${TOOL}" ${options} OUTPUT_VARIABLE expected)
    if(NOT status EQUAL 0 OR NOT out STREQUAL expected)
        string(APPEND failures "settings '${settings}': status ${status}, output differs from tevorlin-curve ${options}\n${err}\n")
    endif()
endforeach()
execute_process(COMMAND ${host} 6 RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0 OR NOT out STREQUAL "" OR NOT err MATCHES "rejected")
    string(APPEND failures "gamma 6: status ${status}, stderr '${err}'\n")
endif()
# A setting beyond int32 is refused as the tool refuses it, not wrapped modulo 2^32.
foreach(settings IN ITEMS "2.2 4294967296" "2.2 16 -2147483649" "2.2 16 255 1 x")
    separate_arguments(values UNIX_COMMAND "${settings}")
    execute_process(COMMAND ${host} ${values} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(STRIP "${err}" err)
    if(NOT status EQUAL 2 OR NOT out STREQUAL "" OR err STREQUAL "" OR err MATCHES "\n")
        string(APPEND failures "settings '${settings}': status ${status}, stdout '${out}', stderr '${err}' (expected exit 2 and one line)\n")
    endif()
endforeach()
if(failures)
    message(FATAL_ERROR "${HOST}:\n${failures}")
endif()
