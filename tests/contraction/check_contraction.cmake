# SPDX-License-Identifier: MIT
# Builds the project again with contraction forced on (FLAGS at the end of every compile
# command) and runs the tests that hold the tables and the correctly rounded pow exact: the
# sweep digests, the tie-aimed streams, the fast path against the plain computation and the
# pow against MPFR.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DC_COMPILER=... -DCXX_COMPILER=...
#         "-DFLAGS=-ffp-contract=fast -march=native" -P check_contraction.cmake
include("${CMAKE_CURRENT_LIST_DIR}/../run_command.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
set(ENV{TEVORLIN_FORCED_FLAGS} "${FLAGS}")
set(launcher "${CMAKE_CURRENT_LIST_DIR}/contract_everything.sh")
run(${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${WORK_DIR}" -G "${GENERATOR}"
    -DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_COMPILER=${C_COMPILER}"
    "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DCMAKE_C_COMPILER_LAUNCHER=${launcher}"
    "-DCMAKE_CXX_COMPILER_LAUNCHER=${launcher}" -DTEVORLIN_BUILD_TOOLS=OFF
    -DTEVORLIN_BUILD_BENCHMARKS=OFF -DTEVORLIN_BUILD_PYTHON=OFF)
run(${CMAKE_COMMAND} --build "${WORK_DIR}")

# Those whose results depend on nothing but the arithmetic (the stack's and the host state's
# probes measure the build itself; the -O0 build of every width is a test of its own).
run(${CMAKE_COMMAND} -E chdir "${WORK_DIR}" ctest --output-on-failure -j 2
    -E "^(stack_use|no_heap|host_state|fast_path\\.every_width_at_O0|contraction)")
