# Installs the build into a fresh prefix and builds host programs against it.
#   BUILD_DIR, SOURCE_DIR, WORK_DIR, GENERATOR, VERSION, C_COMPILER
cmake_minimum_required(VERSION 3.21)

function(run)
    execute_process(COMMAND ${ARGV} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        string(REPLACE ";" " " command "${ARGV}")
        message(FATAL_ERROR "failed (${status}): ${command}\n${out}\n${err}")
    endif()
    message(STATUS "${out}")
endfunction()

set(prefix "${WORK_DIR}/prefix")
file(REMOVE_RECURSE "${WORK_DIR}")
run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}")
file(GLOB_RECURSE installed RELATIVE "${prefix}" "${prefix}/*")
list(SORT installed)
string(REPLACE ";" "\n  " listing "${installed}")
message(STATUS "installed:\n  ${listing}")
run("${prefix}/bin/tevorlin-curve" --version)

# CMake: find_package against the prefix.
set(consumer "${SOURCE_DIR}/tests/package/consumer")
run(${CMAKE_COMMAND} -S "${consumer}" -B "${WORK_DIR}/find_package" -G "${GENERATOR}"
    "-DCMAKE_PREFIX_PATH=${prefix}" "-DEXPECTED_VERSION=${VERSION}")
run(${CMAKE_COMMAND} --build "${WORK_DIR}/find_package")
run("${WORK_DIR}/find_package/consumer")

# CMake: the same host with Tevorlin as a subdirectory.
run(${CMAKE_COMMAND} -S "${consumer}" -B "${WORK_DIR}/subdirectory" -G "${GENERATOR}"
    "-DTEVORLIN_SOURCE_DIR=${SOURCE_DIR}")
run(${CMAKE_COMMAND} --build "${WORK_DIR}/subdirectory")
run("${WORK_DIR}/subdirectory/consumer")

# pkg-config, with strict C99.
file(GLOB_RECURSE pc_file "${prefix}/tevorlin.pc")
get_filename_component(pc_dir "${pc_file}" DIRECTORY)
set(ENV{PKG_CONFIG_PATH} "${pc_dir}")
execute_process(COMMAND pkg-config --cflags --libs tevorlin
    RESULT_VARIABLE status OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "pkg-config does not find tevorlin in ${pc_dir}")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
run("${C_COMPILER}" -std=c99 -Wall -Wextra -pedantic -Werror
    "${SOURCE_DIR}/tests/package/pkg_config_consumer.c" ${flags} -o "${WORK_DIR}/pkg_config_consumer")
get_filename_component(lib_dir "${pc_dir}" DIRECTORY)
set(ENV{LD_LIBRARY_PATH} "${lib_dir}")
run("${WORK_DIR}/pkg_config_consumer")
