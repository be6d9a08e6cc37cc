# SPDX-License-Identifier: MIT
# Installs the NuGet package PACKAGE (version VERSION) with Debian's nuget, offline, from its
# own folder into a fresh WORK_DIR, builds dotnet/tests/PackageHost.cs against the installed
# assembly with MCS and runs it with MONO, the assembly loaded from the package's folder and no
# library path set: it must print the reference sweep's digests (SOURCE's
# tests/golden/sweep_digests.txt) from the package's own native library.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/home")
get_filename_component(source_dir "${PACKAGE}" DIRECTORY)
# nuget keeps its settings and cache under HOME: the work folder's, not the user's.
set(environment env "HOME=${WORK_DIR}/home" "XDG_CONFIG_HOME=${WORK_DIR}/home/.config"
                "XDG_DATA_HOME=${WORK_DIR}/home/.local/share" --unset=LD_LIBRARY_PATH
                --unset=MONO_PATH)
execute_process(COMMAND ${environment} "${NUGET}" install Tevorlin -Version "${VERSION}"
                        -Source "${source_dir}" -OutputDirectory "${WORK_DIR}/packages"
                        -NoCache -NonInteractive
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(installed "${WORK_DIR}/packages/Tevorlin.${VERSION}")
if(NOT status EQUAL 0 OR NOT EXISTS "${installed}/lib/net45/Tevorlin.dll")
    message(FATAL_ERROR "nuget install Tevorlin -Source ${source_dir} failed (${status}):\n${out}${err}")
endif()
execute_process(COMMAND "${MCS}" -nologo -warnaserror "-r:${installed}/lib/net45/Tevorlin.dll"
                        "-out:${WORK_DIR}/PackageHost.exe" "${SOURCE}/dotnet/tests/PackageHost.cs"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "PackageHost.cs does not build against the package's assembly:\n${out}${err}")
endif()
execute_process(COMMAND ${environment} "MONO_PATH=${installed}/lib/net45" "${MONO}"
                        "${WORK_DIR}/PackageHost.exe" "${SOURCE}/support/reference_sweep.json" "${installed}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(READ "${SOURCE}/tests/golden/sweep_digests.txt" expected)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the host of the installed package failed (${status}):\n${err}")
elseif(NOT out STREQUAL expected)
    file(WRITE "${WORK_DIR}/digests.txt" "${out}")
    message(FATAL_ERROR "the installed package's digests (${WORK_DIR}/digests.txt) are not "
                        "the reference sweep's")
endif()
message(STATUS "installed offline from ${source_dir}; the host's tables are the reference sweep's")
