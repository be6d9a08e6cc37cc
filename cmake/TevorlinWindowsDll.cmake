# Turns the shared library target into tevorlin.dll: one undecorated cdecl export listed in a
# .def, a version resource, and no runtime DLLs beyond Windows' own.
function(tevorlin_windows_dll target)
    enable_language(RC)
    set(def_file "${PROJECT_SOURCE_DIR}/src/tevorlin.def")
    configure_file("${PROJECT_SOURCE_DIR}/src/tevorlin.rc.in"
                   "${PROJECT_BINARY_DIR}/src/tevorlin.rc" @ONLY)
    target_sources(${target} PRIVATE "${def_file}" "${PROJECT_BINARY_DIR}/src/tevorlin.rc")
    set_target_properties(${target} PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}")
    if(MINGW)
        target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++
                                              "LINKER:--no-undefined")
    endif()
endfunction()
