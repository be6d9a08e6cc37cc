# SPDX-License-Identifier: MIT
# Installs the build into a fresh prefix and builds host programs against it.
#   BUILD_DIR, SOURCE_DIR, WORK_DIR, GENERATOR, VERSION, C_COMPILER
cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/../run_command.cmake")

set(prefix "${WORK_DIR}/prefix")
file(REMOVE_RECURSE "${WORK_DIR}")
run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}" --strip)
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

# Installed stripped: no symbol table, no debug sections (the build tree keeps them).
file(GLOB installed_library "${prefix}/lib*/libtevorlin.so.${VERSION}")
execute_process(COMMAND readelf -S --wide "${installed_library}" OUTPUT_VARIABLE sections)
if(sections MATCHES "\\.symtab|\\.debug")
    message(FATAL_ERROR "${installed_library} is installed unstripped:\n${sections}")
endif()

# CMake: the same host with Tevorlin as a subdirectory, which keeps the host's build type,
# flags and library type: NAME, then the host's settings, Tevorlin's type, the host's own.
foreach(variant IN ITEMS
        "defaults;;SHARED_LIBRARY;STATIC_LIBRARY"
        "host_shared;-DBUILD_SHARED_LIBS=ON;SHARED_LIBRARY;SHARED_LIBRARY"
        "own_option;-DBUILD_SHARED_LIBS=ON -DTEVORLIN_SHARED=OFF;STATIC_LIBRARY;SHARED_LIBRARY")
    list(GET variant 0 name)
    list(GET variant 1 host_settings)
    list(GET variant 2 tevorlin_type)
    list(GET variant 3 helper_type)
    separate_arguments(host_settings)
    set(dir "${WORK_DIR}/subdirectory_${name}")
    run(${CMAKE_COMMAND} -S "${consumer}" -B "${dir}" -G "${GENERATOR}"
        "-DTEVORLIN_SOURCE_DIR=${SOURCE_DIR}" ${host_settings}
        "-DEXPECTED_TEVORLIN_TYPE=${tevorlin_type}" "-DEXPECTED_HELPER_TYPE=${helper_type}")
    run(${CMAKE_COMMAND} --build "${dir}")
    run("${dir}/consumer")
endforeach()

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
