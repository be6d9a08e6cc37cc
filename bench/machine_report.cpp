// SPDX-License-Identifier: MIT
#include "machine_report.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#  include <cpuid.h>
#endif
#if defined(__GLIBC__)
#  include <gnu/libc-version.h>
#endif

namespace bench {

// Asks CPUID for its highest extended leaf, then gathers the name from three leaves of four 4-byte
// registers each, 48 characters in all. The last return serves other architectures as well as
// processors whose highest leaf is below 0x80000004.
std::string processorName() {
#if defined(__x86_64__) || defined(__i386__)
    const auto highest = static_cast<unsigned int>(__get_cpuid_max(0x80000000U, nullptr));
    if (highest >= 0x80000004U) {
        std::array<unsigned int, 12> words{};
        for (size_t leaf = 0; leaf < 3; ++leaf) {  // 16 bytes of the name each
            __get_cpuid(0x80000002U + static_cast<unsigned int>(leaf), &words[leaf * 4],
                        &words[leaf * 4 + 1], &words[leaf * 4 + 2], &words[leaf * 4 + 3]);
        }
        // The 49th byte stays zero, so the string ends even when the processor fills all 48
        // characters.
        char brand[49] = {};
        std::memcpy(brand, words.data(), 48);
        std::string name = brand;
        // Leading padding is dropped. A blank name finds no first character, and substr would
        // throw on npos, so it becomes "unknown".
        const size_t first = name.find_first_not_of(' ');
        return first == std::string::npos ? "unknown" : name.substr(first);
    }
#endif
    return "unknown";
}

std::string compilerName() {
#if defined(__clang__)
    // Clang is tested first because it can define __GNUC__ too and would then be reported as GCC.
    std::string version = __clang_version__;  // with a trailing space
    // If nothing but spaces is found, npos + 1 wraps to 0 and the whole string is erased.
    version.erase(version.find_last_not_of(' ') + 1);
    return "Clang " + version;
#elif defined(__GNUC__)
    return std::string("GCC ") + __VERSION__;
#elif defined(_MSC_VER)
    return "MSVC " + std::to_string(_MSC_VER);
#else
    return "unknown";
#endif
}

// The branch is fixed at compile time, but glibc is asked for its version at run time, so the
// answer is the library loaded, not the headers built against. The _UCRT test has to precede the
// plain MinGW one, which would match both.
std::string cLibraryName() {
#if defined(__GLIBC__)
    return std::string("glibc ") + gnu_get_libc_version();
#elif defined(__MINGW64_VERSION_STR) && defined(_UCRT)
    return "MinGW-w64 " __MINGW64_VERSION_STR " runtime, UCRT";
#elif defined(__MINGW64_VERSION_STR)
    return "MinGW-w64 " __MINGW64_VERSION_STR " runtime, msvcrt";
#elif defined(_MSC_VER)
    return "Microsoft UCRT";
#else
    return "unknown";
#endif
}

std::string loadAverage() {
#if defined(__linux__) || defined(__APPLE__)
    double loads[3];
    // getloadavg returns how many samples it filled in, or -1, so a partial answer counts as none.
    if (getloadavg(loads, 3) == 3) {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f %.2f %.2f", loads[0], loads[1], loads[2]);
        return text;
    }
    return "not available";
#else
    // Under Wine the host's file is on drive Z:; Windows itself keeps no load average.
    if (std::FILE* file = std::fopen("Z:\\proc\\loadavg", "r")) {
        double loads[3];
        // The outcome is kept so that the file is closed whether or not three numbers were read.
        const bool read = std::fscanf(file, "%lf %lf %lf", &loads[0], &loads[1], &loads[2]) == 3;
        std::fclose(file);
        if (read) {
            char text[80];
            std::snprintf(text, sizeof text, "%.2f %.2f %.2f (the host's, under Wine)", loads[0],
                          loads[1], loads[2]);
            return text;
        }
    }
    return "not available on this system";
#endif
}

void printMachine(int argc, char** argv, const char* prefix) {
    std::string command;
    for (int i = 0; i < argc; ++i) {
        if (i > 0) {
            command += ' ';
        }
        command += argv[i];
    }
    // Stays "unknown" when gmtime returns null.
    char date[32] = "unknown";
    const std::time_t now = std::time(nullptr);
    if (const std::tm* utc = std::gmtime(&now)) {
        std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S UTC", utc);
    }
    std::printf("%scommand: %s\n", prefix, command.c_str());
    std::printf("%sdate: %s\n", prefix, date);
    // hardware_concurrency returns 0 when the count can't be determined, so 0 here means unknown.
    std::printf("%sprocessor: %s (%u logical cores)\n", prefix, processorName().c_str(),
                std::thread::hardware_concurrency());
    std::printf("%scompiler: %s\n", prefix, compilerName().c_str());
    std::printf("%sC library: %s\n", prefix, cLibraryName().c_str());
    std::printf("%sload average (1, 5, 15 minutes): %s\n", prefix, loadAverage().c_str());
}

}  // namespace bench
