# SPDX-License-Identifier: MIT
# Builds tests/windows/msvc_host.c as an MSVC-toolchain program (clang for the MSVC target,
# lld-link, no C runtime) against an MSVC import library tevorlin.lib, and runs it beside the
# DLL under Wine.
#   CLANG, LLD_LINK, DLLTOOL   the tools
#   TRIPLE                     i686-pc-windows-msvc or x86_64-pc-windows-msvc
#   INCLUDE_DIRS               where tevorlin.h and tevorlin_version.h are ("|"-separated)
#   IMPORT_LIBRARY, DLL        tevorlin.lib and tevorlin.dll
#   SOURCE, WORK_DIR, EMULATOR the host's source, a scratch folder, Wine ("|"-separated)
cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/../run_command.cmake")

if(TRIPLE MATCHES "^i686")
    set(machine x86)
    set(dlltool_machine i386)
    set(exit_process "ExitProcess@4")  # stdcall, decorated with its argument bytes
    set(link_extra /safeseh:no)
else()
    set(machine x64)
    set(dlltool_machine i386:x86-64)
    set(exit_process "ExitProcess")
    set(link_extra "")
endif()
string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
string(REPLACE "|" ";" INCLUDE_DIRS "${INCLUDE_DIRS}")
list(TRANSFORM INCLUDE_DIRS PREPEND "-I")

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(WRITE "${WORK_DIR}/kernel32.def" "EXPORTS ${exit_process}\n")
run("${DLLTOOL}" -m ${dlltool_machine} -k -D kernel32.dll -d "${WORK_DIR}/kernel32.def"
    -l "${WORK_DIR}/kernel32.lib")
run("${CLANG}" --target=${TRIPLE} -ffreestanding -fno-stack-protector -O1 -Wall -Werror
    ${INCLUDE_DIRS} -c "${SOURCE}" -o "${WORK_DIR}/msvc_host.obj")
run("${LLD_LINK}" /entry:hostEntry /subsystem:console /nodefaultlib /machine:${machine} ${link_extra}
    "${WORK_DIR}/msvc_host.obj" "${IMPORT_LIBRARY}" "${WORK_DIR}/kernel32.lib"
    "/out:${WORK_DIR}/msvc_host.exe")
file(COPY "${DLL}" DESTINATION "${WORK_DIR}")
execute_process(COMMAND ${EMULATOR} "${WORK_DIR}/msvc_host.exe" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the MSVC-toolchain host failed check ${status} (see msvc_host.c)")
endif()
message(STATUS "MSVC-toolchain host (${TRIPLE}) linked against ${IMPORT_LIBRARY} and passed")
