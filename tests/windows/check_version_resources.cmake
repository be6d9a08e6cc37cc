# SPDX-License-Identifier: MIT
# Each of FILES ("|"-separated) carries a version resource with the project's VERSION, its
# own file name and the licence's copyright line (read back with windres, WINDRES).
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" FILES "${FILES}")
set(failures "")
foreach(file IN LISTS FILES)
    get_filename_component(name "${file}" NAME)
    execute_process(COMMAND "${WINDRES}" -i "${file}" -O rc RESULT_VARIABLE status
                    OUTPUT_VARIABLE resource ERROR_QUIET)
    foreach(expected IN ITEMS "\"FileVersion\", \"${VERSION}\"" "\"ProductVersion\", \"${VERSION}\""
                              "\"OriginalFilename\", \"${name}\"" "\"ProductName\", \"Tevorlin\""
                              "\"LegalCopyright\", \"Copyright (c) ")
        string(FIND "${resource}" "${expected}" at)
        if(NOT status EQUAL 0 OR at EQUAL -1)
            string(APPEND failures "${name}: no ${expected} in its version resource\n")
        endif()
    endforeach()
endforeach()
if(failures)
    message(FATAL_ERROR "${failures}")
endif()
