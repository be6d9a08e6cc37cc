# SPDX-License-Identifier: MIT
# tevorlin.wasm: the library as a WebAssembly module that imports nothing and runs nothing at
# instantiation (no WASI start-up). It exports GeneratedGammaCurve, its memory, and __heap_base,
# where a host may put the table: nothing of the module's own lies at or above it.
# tevorlin_simd.wasm: the same, its fast path in 128-bit SIMD registers (-msimd128), for the
# engines that validate it (every one the package supports): the one the package embeds.
# Then the npm package `tevorlin` around it, assembled in npm/ of the build tree with the
# project's version, its tarball made by npm pack, and the curve explorer page.
tevorlin_internals(tevorlin_objects_simd OPTIONS -msimd128)
foreach(module IN ITEMS tevorlin:tevorlin_objects tevorlin_simd:tevorlin_objects_simd)
    string(REPLACE ":" ";" module "${module}")
    list(GET module 0 name)
    list(GET module 1 objects)
    add_executable(${name}_wasm $<TARGET_OBJECTS:${objects}>)
    set_target_properties(${name}_wasm PROPERTIES OUTPUT_NAME ${name} SUFFIX .wasm
                          LINKER_LANGUAGE CXX RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}")
    target_link_options(${name}_wasm PRIVATE -nostartfiles "LINKER:--no-entry"
                        "LINKER:--export=GeneratedGammaCurve" "LINKER:--export=__heap_base"
                        "LINKER:--strip-all")
endforeach()

# tevorlin_writers.wasm: tevorlin-curve's own writers (its formats, its plot, the colour-tool
# files) and the library's toe figures for the package and the explorer, a module of its own so
# that the library's keeps its one export. It too imports nothing; without exceptions,
# and with libc++'s string compiled in, nothing reaches libc++'s error reporting.
set(tool_sources "${PROJECT_SOURCE_DIR}/tools")
add_executable(tevorlin_writers_wasm
    "${PROJECT_SOURCE_DIR}/js/writers/file_exports.cpp"
    "${PROJECT_SOURCE_DIR}/js/writers/toe_figure_exports.cpp"
    "${PROJECT_SOURCE_DIR}/js/writers/allocation.cpp"
    "${tool_sources}/table_facts.cpp" "${tool_sources}/table_formats.cpp"
    "${tool_sources}/colour_channels.cpp" "${tool_sources}/colour_warnings.cpp"
    "${tool_sources}/lut_files.cpp" "${tool_sources}/icc_profile.cpp"
    "${tool_sources}/calibration_file.cpp" "${tool_sources}/svg_plot.cpp")
set_target_properties(tevorlin_writers_wasm PROPERTIES OUTPUT_NAME tevorlin_writers SUFFIX .wasm
                                                       RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}")
target_compile_features(tevorlin_writers_wasm PRIVATE cxx_std_20)
target_link_libraries(tevorlin_writers_wasm PRIVATE tevorlin_objects)  # the toe figures
target_include_directories(tevorlin_writers_wasm PRIVATE "${tool_sources}" "${PROJECT_SOURCE_DIR}/src"
    "${PROJECT_SOURCE_DIR}/include" "${PROJECT_BINARY_DIR}/include")
target_compile_definitions(tevorlin_writers_wasm PRIVATE TEVORLIN_STATIC _LIBCPP_DISABLE_EXTERN_TEMPLATE)
# Optimised for size: every bundle of tevorlin/files carries the writers, which write a file
# in microseconds either way (the library's objects keep their own flags).
target_compile_options(tevorlin_writers_wasm PRIVATE -fno-exceptions -fno-rtti -Oz)
target_link_options(tevorlin_writers_wasm PRIVATE -nostartfiles "LINKER:--no-entry" "LINKER:--strip-all"
                    "LINKER:--export=GeneratedGammaCurve")
tevorlin_target_defaults(tevorlin_writers_wasm)

find_program(TEVORLIN_NODE node REQUIRED)
set(package "${PROJECT_BINARY_DIR}/npm")
set(sources "${PROJECT_SOURCE_DIR}/js")
configure_file("${sources}/package.json.in" "${package}/package.json" @ONLY)
set(package_files "")
foreach(file IN ITEMS index.js index.d.ts gamma_table.js gamma_table.d.ts core.d.ts settings.js
                     embedded_module.js files.js files.d.ts README.md)
    add_custom_command(OUTPUT "${package}/${file}"
        COMMAND ${CMAKE_COMMAND} -E copy "${sources}/${file}" "${package}/${file}"
        DEPENDS "${sources}/${file}")
    list(APPEND package_files "${package}/${file}")
endforeach()
add_custom_command(OUTPUT "${package}/LICENSE"
    COMMAND ${CMAKE_COMMAND} -E copy "${PROJECT_SOURCE_DIR}/LICENSE" "${package}/LICENSE"
    DEPENDS "${PROJECT_SOURCE_DIR}/LICENSE")
set(embedded_modules "")  # each embedded module as a JavaScript module of its hex
foreach(module IN ITEMS tevorlin_simd:simdWasmHex tevorlin_writers:writersWasmHex)
    string(REPLACE ":" ";" module "${module}")
    list(GET module 0 name)
    list(GET module 1 export)
    add_custom_command(OUTPUT "${package}/${name}_wasm.js"
        COMMAND "${TEVORLIN_NODE}" "${sources}/scripts/embed-wasm.mjs" "$<TARGET_FILE:${name}_wasm>"
                "${package}/${name}_wasm.js" ${export}
        DEPENDS ${name}_wasm "${sources}/scripts/embed-wasm.mjs")
    list(APPEND embedded_modules "${package}/${name}_wasm.js")
endforeach()
# The CommonJS entries and their types, made from the ES modules'.
foreach(entry IN ITEMS index:gamma_table files:files)
    string(REPLACE ":" ";" entry "${entry}")
    list(GET entry 0 name)
    list(GET entry 1 module)
    add_custom_command(OUTPUT "${package}/${name}.cjs" "${package}/${name}.d.cts"
        COMMAND "${TEVORLIN_NODE}" "${sources}/scripts/build-commonjs.mjs" "${package}" ${module}.js
                "${package}/${name}.cjs"
        DEPENDS "${sources}/scripts/build-commonjs.mjs" "${sources}/scripts/inline-modules.mjs"
                ${package_files} ${embedded_modules})
    list(APPEND commonjs_files "${package}/${name}.cjs" "${package}/${name}.d.cts")
endforeach()
list(APPEND package_files ${commonjs_files})
set(tarball "${PROJECT_BINARY_DIR}/tevorlin-${PROJECT_VERSION}.tgz")
add_custom_command(OUTPUT "${tarball}"
    COMMAND npm pack --silent --pack-destination "${PROJECT_BINARY_DIR}" > /dev/null
    WORKING_DIRECTORY "${package}"
    DEPENDS ${package_files} ${embedded_modules} "${package}/LICENSE" "${package}/package.json")
add_custom_target(npm_package ALL DEPENDS "${tarball}")

# The curve explorer: one page with everything inlined, for file:// and offline use.
set(explorer "${PROJECT_BINARY_DIR}/tevorlin-explorer.html")
file(GLOB explorer_sources CONFIGURE_DEPENDS "${sources}/explorer/*")
add_custom_command(OUTPUT "${explorer}"
    COMMAND "${TEVORLIN_NODE}" "${sources}/scripts/build-explorer.mjs" "${package}"
            "${sources}/explorer" "${PROJECT_VERSION}" "${explorer}"
    DEPENDS ${explorer_sources} "${sources}/scripts/build-explorer.mjs"
            "${sources}/scripts/inline-modules.mjs" ${package_files} ${embedded_modules})
add_custom_target(explorer_page ALL DEPENDS "${explorer}")
