// SPDX-License-Identifier: MIT
// What a timing was measured on, printed beside it as libm benchmarks print it: the
// processor, the compiler, the C library, the load average and the time of the run.
#ifndef TEVORLIN_BENCH_MACHINE_REPORT_H
#define TEVORLIN_BENCH_MACHINE_REPORT_H

#include <string>

namespace bench {

// The processor's brand string (CPUID on x86), or "unknown".
std::string processorName();
// The compiler that built this benchmark, with its version.
std::string compilerName();
// The C library this benchmark runs with, with its version where it says.
std::string cLibraryName();
// The 1, 5 and 15 minute load averages of the machine, or why there are none.
std::string loadAverage();

// Prints the lines above, the command and the UTC time, each line starting with `prefix`.
void printMachine(int argc, char** argv, const char* prefix = "");

}  // namespace bench

#endif  // TEVORLIN_BENCH_MACHINE_REPORT_H
