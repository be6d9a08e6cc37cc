# SPDX-License-Identifier: MIT
# Cross-compiles for WebAssembly (wasm32-wasi) with Debian's clang and wasm-ld, against
# wasi-libc and libc++ (wasi-libc, libc++-14-dev-wasm32; scripts/install-test-tools.sh).
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
foreach(language C CXX)
    set(CMAKE_${language}_COMPILER_TARGET wasm32-wasi)
endforeach()
find_program(TEVORLIN_WASM_CLANG NAMES clang-14 clang REQUIRED)
find_program(TEVORLIN_WASM_CLANGXX NAMES clang++-14 clang++ REQUIRED)
set(CMAKE_C_COMPILER "${TEVORLIN_WASM_CLANG}")
set(CMAKE_CXX_COMPILER "${TEVORLIN_WASM_CLANGXX}")
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)  # a test program would need a WASI host
