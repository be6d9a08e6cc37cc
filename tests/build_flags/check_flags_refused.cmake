# SPDX-License-Identifier: MIT
# Configures the project (the library alone) once per case and checks that the configure step
# refuses each unsafe flag, naming where it came from and the flag, and accepts the safe ones.
# A case is WHERE#VALUE#FLAG, FLAG the flag refused or empty for none; cases are joined by |:
#   a cache variable (CMAKE_CXX_FLAGS_RELEASE, CMAKE_SHARED_LINKER_FLAGS, ...) set to VALUE;
#   CXX, the compiler's own arguments (CXX="c++ VALUE", in a fresh build folder);
#   COMPILE_OPTIONS or LINK_OPTIONS, a host's add_compile_options or add_link_options above
#   the library (vendoring_host/).
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DC_COMPILER=... -DCXX_COMPILER=...
#         "-DCASES=CMAKE_CXX_FLAGS#-ffast-math#-ffast-math|..." -P check_flags_refused.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
string(REPLACE "|" ";" cases "${CASES}")
set(library_only -DTEVORLIN_BUILD_TESTS=OFF -DTEVORLIN_BUILD_TOOLS=OFF
    -DTEVORLIN_BUILD_BENCHMARKS=OFF -DTEVORLIN_BUILD_PYTHON=OFF)
set(failures "")
set(cached_variables "")
foreach(case IN LISTS cases)
    string(REPLACE "#" ";" fields "${case}")
    list(GET fields 0 where)
    list(GET fields 1 value)
    list(LENGTH fields count)
    set(flag "")
    if(count GREATER 2)
        list(GET fields 2 flag)
    endif()

    set(compilers "-DCMAKE_C_COMPILER=${C_COMPILER}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}")
    if(where STREQUAL "CXX")
        set(ENV{CXX} "${CXX_COMPILER} ${value}")
        execute_process(COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${WORK_DIR}/compiler"
                                -G "${GENERATOR}" "-DCMAKE_C_COMPILER=${C_COMPILER}"
                                ${library_only}
                        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
        unset(ENV{CXX})
        set(where CMAKE_CXX_COMPILER_ARG1)
    elseif(where MATCHES "^(COMPILE|LINK)_OPTIONS$")
        execute_process(COMMAND ${CMAKE_COMMAND} -S "${CMAKE_CURRENT_LIST_DIR}/vendoring_host"
                                -B "${WORK_DIR}/host" -G "${GENERATOR}" ${compilers}
                                "-DTEVORLIN_SOURCE_DIR=${SOURCE_DIR}" -UHOST_*
                                "-DHOST_${where}=${value}"
                        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
        string(TOLOWER "add_${where}" command)
        set(where "The ${where} of the directories above \\(${command}\\)")
    else()
        # One build folder for all: each case takes the others' variables back to their
        # defaults.
        set(unset "")
        foreach(variable IN LISTS cached_variables)
            list(APPEND unset "-U${variable}")
        endforeach()
        list(APPEND cached_variables "${where}")
        execute_process(COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${WORK_DIR}/project"
                                -G "${GENERATOR}" ${compilers} ${library_only} ${unset}
                                "-D${where}=${value}"
                        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    endif()

    # CMake wraps its messages: compare with the text's spaces and line breaks as one.
    string(REGEX REPLACE "[ \n]+" " " said "${err}")
    if(flag)
        if(status EQUAL 0)
            list(APPEND failures "${case}: configured, not refused")
        elseif(NOT said MATCHES "${where} holds ${flag}, which Tevorlin refuses: [a-z]")
            list(APPEND failures "${case}: refused otherwise than with its message:\n${err}")
        endif()
    elseif(NOT status EQUAL 0 OR said MATCHES "Tevorlin refuses")
        list(APPEND failures "${case}: refused, though safe:\n${err}")
    endif()
endforeach()
if(failures)
    list(JOIN failures "\n" failures)
    message(FATAL_ERROR "${failures}")
endif()
