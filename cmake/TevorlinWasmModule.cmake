# SPDX-License-Identifier: MIT
# tevorlin.wasm: the library as a WebAssembly module that imports nothing and runs nothing at
# instantiation (no WASI start-up). It exports GeneratedGammaCurve, its memory, and __heap_base,
# where a host may put the table: nothing of the module's own lies at or above it.
# Then the npm package `tevorlin` around it, assembled in npm/ of the build tree with the
# project's version, its tarball made by npm pack, and the curve explorer page.
add_executable(tevorlin_wasm $<TARGET_OBJECTS:tevorlin_objects>)
set_target_properties(tevorlin_wasm PROPERTIES OUTPUT_NAME tevorlin SUFFIX .wasm LINKER_LANGUAGE CXX
                                               RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}")
target_link_options(tevorlin_wasm PRIVATE -nostartfiles "LINKER:--no-entry"
                    "LINKER:--export=GeneratedGammaCurve" "LINKER:--export=__heap_base"
                    "LINKER:--strip-all")

find_program(TEVORLIN_NODE node REQUIRED)
set(package "${PROJECT_BINARY_DIR}/npm")
set(sources "${PROJECT_SOURCE_DIR}/js")
configure_file("${sources}/package.json.in" "${package}/package.json" @ONLY)
set(package_files "")
foreach(file IN ITEMS index.js index.d.ts README.md)
    add_custom_command(OUTPUT "${package}/${file}"
        COMMAND ${CMAKE_COMMAND} -E copy "${sources}/${file}" "${package}/${file}"
        DEPENDS "${sources}/${file}")
    list(APPEND package_files "${package}/${file}")
endforeach()
add_custom_command(OUTPUT "${package}/LICENSE"
    COMMAND ${CMAKE_COMMAND} -E copy "${PROJECT_SOURCE_DIR}/LICENSE" "${package}/LICENSE"
    DEPENDS "${PROJECT_SOURCE_DIR}/LICENSE")
add_custom_command(OUTPUT "${package}/tevorlin_wasm.js"
    COMMAND "${TEVORLIN_NODE}" "${sources}/scripts/embed-wasm.mjs" "$<TARGET_FILE:tevorlin_wasm>"
            "${package}/tevorlin_wasm.js"
    DEPENDS tevorlin_wasm "${sources}/scripts/embed-wasm.mjs")
set(tarball "${PROJECT_BINARY_DIR}/tevorlin-${PROJECT_VERSION}.tgz")
add_custom_command(OUTPUT "${tarball}"
    COMMAND npm pack --silent --pack-destination "${PROJECT_BINARY_DIR}" > /dev/null
    WORKING_DIRECTORY "${package}"
    DEPENDS ${package_files} "${package}/LICENSE" "${package}/tevorlin_wasm.js"
            "${package}/package.json")
add_custom_target(npm_package ALL DEPENDS "${tarball}")

# The curve explorer: one page with everything inlined, for file:// and offline use.
set(explorer "${PROJECT_BINARY_DIR}/tevorlin-explorer.html")
file(GLOB explorer_sources CONFIGURE_DEPENDS "${sources}/explorer/*")
add_custom_command(OUTPUT "${explorer}"
    COMMAND "${TEVORLIN_NODE}" "${sources}/scripts/build-explorer.mjs" "${package}"
            "${sources}/explorer" "${PROJECT_VERSION}" "${explorer}"
    DEPENDS ${explorer_sources} "${sources}/scripts/build-explorer.mjs" "${package}/index.js"
            "${package}/tevorlin_wasm.js")
add_custom_target(explorer_page ALL DEPENDS "${explorer}")
