# SPDX-License-Identifier: MIT
# Builds the project again with contraction forced on (FLAGS at the end of every compile
# command) and runs the tests whose results hang on the arithmetic alone (label arithmetic):
# the sweep digests, the tie-aimed streams, the fast path against the plain computation, the
# pow against MPFR and the unit tests. The stack's and the host state's probes measure the
# build itself, and the -O0 build of every width is a test of its own. JOBS compile commands
# and tests at once, or fewer where fewer cores are given.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DC_COMPILER=... -DCXX_COMPILER=...
#         "-DFLAGS=-ffp-contract=fast -march=native" -DJOBS=n -P check_contraction.cmake
include("${CMAKE_CURRENT_LIST_DIR}/../run_command.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
set(ENV{TEVORLIN_FORCED_FLAGS} "${FLAGS}")
set(launcher "${CMAKE_CURRENT_LIST_DIR}/contract_everything.sh")
run(${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${WORK_DIR}" -G "${GENERATOR}"
    -DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_COMPILER=${C_COMPILER}"
    "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DCMAKE_C_COMPILER_LAUNCHER=${launcher}"
    "-DCMAKE_CXX_COMPILER_LAUNCHER=${launcher}" -DTEVORLIN_BUILD_TOOLS=OFF
    -DTEVORLIN_BUILD_BENCHMARKS=OFF -DTEVORLIN_BUILD_PYTHON=OFF
    "-DTEVORLIN_MPFR_RESULTS=${MPFR_RESULTS}")
execute_process(COMMAND nproc OUTPUT_VARIABLE cores OUTPUT_STRIP_TRAILING_WHITESPACE)
if(cores MATCHES "^[0-9]+$" AND cores LESS JOBS)
    set(JOBS ${cores})
endif()
run(${CMAKE_COMMAND} --build "${WORK_DIR}" --target arithmetic_tests --parallel ${JOBS})
run(${CMAKE_COMMAND} -E chdir "${WORK_DIR}" ctest --output-on-failure -j ${JOBS} -L arithmetic)
