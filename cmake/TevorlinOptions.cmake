# SPDX-License-Identifier: MIT
# Every option and cache setting of the project, in one place (cmake -LH lists them).

# What is built. As a subproject, only the library: the host's own settings stay as they are.
if(DEFINED BUILD_SHARED_LIBS)
    set(tevorlin_shared_default ${BUILD_SHARED_LIBS})
else()
    set(tevorlin_shared_default ON)
endif()
option(TEVORLIN_SHARED "Build tevorlin as a shared library (default: BUILD_SHARED_LIBS, else ON)"
       ${tevorlin_shared_default})
option(TEVORLIN_BUILD_TOOLS "Build tevorlin-curve" ${PROJECT_IS_TOP_LEVEL})
option(TEVORLIN_BUILD_TESTS "Build the tests" ${PROJECT_IS_TOP_LEVEL})
option(TEVORLIN_BUILD_BENCHMARKS "Build the benchmarks" ${PROJECT_IS_TOP_LEVEL})
option(TEVORLIN_BUILD_FUZZERS "Build the libFuzzer targets (clang)" OFF)
option(TEVORLIN_BUILD_PYTHON "Build the Python package's wheel (python/)" ${PROJECT_IS_TOP_LEVEL})
option(TEVORLIN_REQUIRE_ALL_TESTS
       "Refuse to configure while a test or benchmark would be left out for want of a tool" OFF)
option(TEVORLIN_FAST_PATH "Decide entries by the exact fast path (OFF: the plain computation alone)" ON)
option(TEVORLIN_STATIC_TOOL
       "Link tevorlin-curve statically, the library inside it (the Linux tarball's: any glibc)" OFF)

# How the targets are compiled (cmake/TevorlinTargetSettings.cmake).
set(TEVORLIN_SANITIZE "" CACHE STRING
    "Sanitizers for every target, as -fsanitize takes them (e.g. address,undefined or thread)")
option(TEVORLIN_COVERAGE "Instrument the library for a coverage report (GCC or Clang)" OFF)

# What is installed and packaged (cmake/TevorlinInstall.cmake, cmake/TevorlinPackaging.cmake).
option(TEVORLIN_DEBIAN_LAYOUT
       "Install as debian/rules builds the packages: tevorlin.pc naming /usr, no RPATH" OFF)
set(TEVORLIN_EXPLORER_PAGE "" CACHE FILEPATH
    "The curve explorer page (the wasm build's tevorlin-explorer.html), shipped in the Windows zips")

# Where the pow's tests keep MPFR's results between runs, for every build that names the same
# folder (tests/pow/pow_mpfr_test.cpp); empty keeps none.
set(TEVORLIN_MPFR_RESULTS "${PROJECT_BINARY_DIR}/mpfr-results" CACHE PATH
    "Where the pow's tests keep MPFR's results between runs and builds (empty: nowhere)")

# What a cross build's tests compare with (tests/tool/).
set(TEVORLIN_REFERENCE_CURVE "${PROJECT_SOURCE_DIR}/build/default/tools/tevorlin-curve"
    CACHE FILEPATH "The native tevorlin-curve whose colour-tool files a cross build's must equal")
