# SPDX-License-Identifier: MIT
# The Windows binaries: version resources, and the DLL.

# tevorlin_version_resource(TARGET FILE_NAME FILE_TYPE DESCRIPTION): the project's version,
# the licence's copyright line and the given names in TARGET's version resource.
function(tevorlin_version_resource target file_name file_type description)
    enable_language(RC)
    file(STRINGS "${PROJECT_SOURCE_DIR}/LICENSE" TEVORLIN_RC_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
    set(TEVORLIN_RC_FILE_NAME "${file_name}")
    set(TEVORLIN_RC_FILE_TYPE "${file_type}")
    set(TEVORLIN_RC_DESCRIPTION "${description}")
    get_filename_component(TEVORLIN_RC_NAME "${file_name}" NAME_WE)
    set(resource "${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc")
    configure_file("${PROJECT_SOURCE_DIR}/src/export/tevorlin.rc.in" "${resource}" @ONLY)
    target_sources(${target} PRIVATE "${resource}")
endfunction()

# TARGET's DLL started by an entry point of our own instead of the C runtime's DLL start-up,
# which would run its initialisation at every load (nothing the library calls needs it), with
# the GCC runtime linked in, so that it needs no DLL beyond Windows' own.
function(tevorlin_dll_without_runtime target)
    if(NOT MINGW)
        return()
    endif()
    target_sources(${target} PRIVATE "${PROJECT_SOURCE_DIR}/src/entry/dll_entry.c")
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        set(entry_symbol _tevorlinDllEntry@12)  # stdcall, decorated
    else()
        set(entry_symbol tevorlinDllEntry)
    endif()
    # The GCC runtime linked in, whichever toolchain file builds it (ours gives programs
    # -static too, for the tests under Wine; a host's may not).
    target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++
                                          -nostartfiles "LINKER:--entry=${entry_symbol}"
                                          "LINKER:--no-undefined"
                                          "LINKER:--disable-runtime-pseudo-reloc")
endfunction()

# Turns the shared library target into tevorlin.dll: one undecorated cdecl export listed in a
# .def, a version resource, no runtime DLLs beyond Windows' own, and beside it an MSVC import
# library, tevorlin.lib, made from the same .def.
function(tevorlin_windows_dll target)
    set(def_file "${PROJECT_SOURCE_DIR}/src/export/tevorlin.def")
    tevorlin_version_resource(${target} tevorlin.dll VFT_DLL "Tevorlin gamma lookup tables")
    target_sources(${target} PRIVATE "${def_file}")
    set_target_properties(${target} PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}")
    tevorlin_dll_without_runtime(${target})

    find_program(TEVORLIN_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14 DOC "llvm-dlltool, for tevorlin.lib")
    if(TEVORLIN_DLLTOOL AND TEVORLIN_DLLTOOL_MACHINE)
        set(msvc_import_library "${PROJECT_BINARY_DIR}/tevorlin.lib")
        add_custom_command(TARGET ${target} POST_BUILD
            COMMAND "${TEVORLIN_DLLTOOL}" -m "${TEVORLIN_DLLTOOL_MACHINE}" -d "${def_file}"
                    -l "${msvc_import_library}"
            COMMENT "MSVC import library tevorlin.lib"
            VERBATIM)
        install(FILES "${msvc_import_library}" DESTINATION "${CMAKE_INSTALL_LIBDIR}"
                COMPONENT development)
    else()
        message(STATUS "llvm-dlltool not found: tevorlin.lib is not made")
    endif()
endfunction()

# tevorlin_stdcall.dll, for 32-bit hosts that call only stdcall functions (VB6, 32-bit VBA):
# the library linked in from OBJECTS, compiled without its own export, so that the DLL's one
# export is GeneratedGammaCurveStdcall, undecorated, and it loads by its full path from any
# folder with no tevorlin.dll to look for.
function(tevorlin_stdcall_dll target objects)
    add_library(${target} SHARED "${PROJECT_SOURCE_DIR}/src/entry/stdcall_export.c")
    target_link_libraries(${target} PRIVATE ${objects})
    tevorlin_version_resource(${target} tevorlin_stdcall.dll VFT_DLL
                              "Tevorlin gamma lookup tables, stdcall")
    set_target_properties(${target} PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}")
    target_link_options(${target} PRIVATE "LINKER:--kill-at")  # undecorated, as hosts name it
    tevorlin_target_defaults(${target})
    tevorlin_dll_without_runtime(${target})
    install(TARGETS ${target} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT runtime
            ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT unused EXCLUDE_FROM_ALL)
endfunction()
