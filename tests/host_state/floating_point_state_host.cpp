// SPDX-License-Identifier: MIT
// A host that leaves the floating-point unit as real host processes do (x87 precision and
// rounding, SSE rounding, flush-to-zero, denormals-are-zero, traps unmasked), then calls
// GeneratedGammaCurve across its boundary:
//   - the whole reference sweep in each state must reproduce the committed digests;
//   - after every call, the x87 control word, the x87 exception flags and the whole MXCSR must
//     be exactly what they were before it, with every flag clear before the call and, where
//     exceptions are masked, with every flag set;
//   - with every exception unmasked, edge arguments must give what they give in the default
//     state, and nothing may trap (a trap ends this program).
// Each state is set just before a call and the default put back just after it, so that this
// program's own arithmetic never runs in them.
//   floating_point_state_host x87|sse|unmasked|edges
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "reference_digests.h"
#include "reference_sweep.h"
#include "tevorlin.h"

namespace {

#if !(defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__)))
#  error "this host sets the x87 and SSE registers directly (GCC or Clang on x86)"
#endif

constexpr uint16_t X87_DEFAULT_CONTROL = 0x037F;  // masked, 64-bit precision, to nearest
constexpr uint16_t X87_MASKS = 0x003F;
constexpr uint16_t X87_FLAGS = 0x007F;  // the six exception flags and the stack fault
constexpr uint32_t MXCSR_DEFAULT = 0x1F80;
constexpr uint32_t MXCSR_MASKS = 0x1F80;
constexpr uint32_t MXCSR_FLAGS = 0x003F;
constexpr uint32_t MXCSR_DAZ = 0x0040;
constexpr uint32_t MXCSR_FTZ = 0x8000;

// The registers a caller can see.
struct FloatingPointRegisters {
    uint16_t x87Control;
    uint16_t x87Flags;
    uint32_t mxcsr;
    bool operator==(const FloatingPointRegisters&) const = default;
};

FloatingPointRegisters readRegisters() {
    FloatingPointRegisters r{};
    uint16_t status = 0;
    __asm__ __volatile__("fnstcw %0" : "=m"(r.x87Control));
    __asm__ __volatile__("fnstsw %0" : "=am"(status));
    __asm__ __volatile__("stmxcsr %0" : "=m"(r.mxcsr));
    r.x87Flags = static_cast<uint16_t>(status & X87_FLAGS);
    return r;
}

// Sets the registers to r; the x87 flags go in through the whole x87 environment.
void writeRegisters(const FloatingPointRegisters& r) {
    __asm__ __volatile__("fnclex" : : : "memory");
    if (r.x87Flags != 0) {
        uint32_t environment[7];
        __asm__ __volatile__("fnstenv %0" : "=m"(environment));
        environment[1] |= r.x87Flags;
        __asm__ __volatile__("fldenv %0" : : "m"(environment) : "memory");
    }
    __asm__ __volatile__("fldcw %0" : : "m"(r.x87Control) : "memory");
    __asm__ __volatile__("ldmxcsr %0" : : "m"(r.mxcsr) : "memory");
}

constexpr FloatingPointRegisters DEFAULT_REGISTERS{X87_DEFAULT_CONTROL, 0, MXCSR_DEFAULT};

// A state a host may leave: its name and the registers it sets.
struct HostState {
    std::string name;
    FloatingPointRegisters registers;
};

// The x87 unit at each precision with each rounding mode.
std::vector<HostState> x87States() {
    const std::pair<const char*, uint16_t> precisions[] = {
        {"24-bit", 0x0000}, {"53-bit", 0x0200}, {"64-bit", 0x0300}};
    const std::pair<const char*, uint16_t> roundings[] = {
        {"to nearest", 0x0000}, {"down", 0x0400}, {"up", 0x0800}, {"toward zero", 0x0C00}};
    std::vector<HostState> states;
    for (const auto& [precisionName, precision] : precisions) {
        for (const auto& [roundingName, rounding] : roundings) {
            const auto control = static_cast<uint16_t>(0x0040 | X87_MASKS | precision | rounding);
            states.push_back({std::string("x87 ") + precisionName + " rounding " + roundingName,
                              {control, 0, MXCSR_DEFAULT}});
        }
    }
    return states;
}

// SSE rounding, flush-to-zero and denormals-are-zero; the default state first.
std::vector<HostState> sseStates() {
    return {{"default", DEFAULT_REGISTERS},
            {"SSE rounding down", {X87_DEFAULT_CONTROL, 0, MXCSR_DEFAULT | 0x2000}},
            {"SSE rounding up", {X87_DEFAULT_CONTROL, 0, MXCSR_DEFAULT | 0x4000}},
            {"SSE rounding toward zero", {X87_DEFAULT_CONTROL, 0, MXCSR_DEFAULT | 0x6000}},
            {"flush-to-zero", {X87_DEFAULT_CONTROL, 0, MXCSR_DEFAULT | MXCSR_FTZ}},
            {"denormals-are-zero", {X87_DEFAULT_CONTROL, 0, MXCSR_DEFAULT | MXCSR_DAZ}},
            {"flush-to-zero and denormals-are-zero",
             {X87_DEFAULT_CONTROL, 0, MXCSR_DEFAULT | MXCSR_FTZ | MXCSR_DAZ}}};
}

constexpr uint16_t X87_UNMASKED_CONTROL = X87_DEFAULT_CONTROL & ~X87_MASKS;
constexpr uint32_t MXCSR_UNMASKED = MXCSR_DEFAULT & ~MXCSR_MASKS;

// Every exception unmasked: in the x87 unit, in SSE, and in both.
std::vector<HostState> unmaskedStates() {
    return {{"x87 exceptions unmasked", {X87_UNMASKED_CONTROL, 0, MXCSR_DEFAULT}},
            {"SSE exceptions unmasked", {X87_DEFAULT_CONTROL, 0, MXCSR_UNMASKED}},
            {"x87 and SSE exceptions unmasked", {X87_UNMASKED_CONTROL, 0, MXCSR_UNMASKED}}};
}

// The state set around each call, and what went wrong with it.
FloatingPointRegisters stateUnderTest = DEFAULT_REGISTERS;
long callsNotRestored = 0;
FloatingPointRegisters firstBefore{}, firstAfter{};

int32_t TEVORLIN_CALL callInState(int32_t* curve, double gamma, int32_t levelMultiplier,
                                  int32_t peakScale, int32_t mode, int32_t subMode) {
    writeRegisters(stateUnderTest);
    const FloatingPointRegisters before = readRegisters();
    const int32_t status =
        GeneratedGammaCurve(curve, gamma, levelMultiplier, peakScale, mode, subMode);
    const FloatingPointRegisters after = readRegisters();
    writeRegisters(DEFAULT_REGISTERS);
    if (!(after == before) || !(before == stateUnderTest)) {
        if (callsNotRestored++ == 0) {
            firstBefore = before;
            firstAfter = after;
        }
    }
    return status;
}

void printRegisters(const char* label, const FloatingPointRegisters& r) {
    std::fprintf(stderr, "    %s: x87 control %04x, x87 flags %02x, MXCSR %08lx\n", label,
                 r.x87Control, r.x87Flags, static_cast<unsigned long>(r.mxcsr));
}

// Runs the sweep in `state` (its flags set before each call when `flagsSet`); true if every
// digest held and every call left the registers as it found them.
bool sweepHolds(const HostState& state, bool flagsSet) {
    stateUnderTest = state.registers;
    if (flagsSet) {
        stateUnderTest.x87Flags = X87_FLAGS & X87_MASKS;
        stateUnderTest.mxcsr |= MXCSR_FLAGS;
    }
    callsNotRestored = 0;
    int differing = 0;
    for (int index = 0; index < REFERENCE_SWEEP_RANGES; ++index) {
        char line[REFERENCE_SWEEP_LINE_SIZE];
        if (referenceSweepLineBy(index, callInState, line) != 0 ||
            std::strcmp(line, tevorlin::REFERENCE_DIGESTS[index]) != 0) {
            if (differing++ == 0) {
                std::fprintf(stderr, "    first differing range: %s\n", line);
            }
        }
    }
    const char* flags = flagsSet ? "every flag set" : "flags clear";
    if (differing != 0 || callsNotRestored != 0) {
        std::fprintf(
            stderr, "FAILED: %s, %s: %d of %d ranges differ; %ld calls changed the state\n",
            state.name.c_str(), flags, differing, REFERENCE_SWEEP_RANGES, callsNotRestored);
        if (callsNotRestored != 0) {
            printRegisters("before the first", firstBefore);
            printRegisters("after it", firstAfter);
        }
        return false;
    }
    std::printf("%s, %s: the sweep's digests hold, every call restored the state\n",
                state.name.c_str(), flags);
    return true;
}

bool everySweepHolds(const std::vector<HostState>& states, bool alsoWithFlagsSet) {
    bool holds = true;
    for (const HostState& state : states) {
        holds = sweepHolds(state, false) && holds;
        if (alsoWithFlagsSet) {
            holds = sweepHolds(state, true) && holds;
        }
    }
    return holds;
}

// Edge arguments with every exception unmasked, and with flush-to-zero and denormals-are-zero
// (a subnormal gamma is still accepted), give what they give in the default state.
bool edgesHold(const HostState& unmasked) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double gammas[] = {std::numeric_limits<double>::quiet_NaN(),
                             inf,
                             -inf,
                             -0.0,
                             0.0,
                             std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::denorm_min(),
                             1e-300,
                             0.5,
                             1.9,
                             std::nextafter(1.9, 5.0),
                             2.2,
                             5.0};
    const int32_t multipliers[] = {INT32_MIN, -1, 0, 16, 1 << 24, INT32_MAX};
    const int32_t peakScales[] = {INT32_MIN, -1, 0, 255, INT32_MAX};
    const int32_t modes[][2] = {{1, 0}, {3, 3}, {-1, 9}, {7, 0}};
    int calls = 0, differing = 0;
    callsNotRestored = 0;
    for (const double gamma : gammas) {
        for (const int32_t multiplier : multipliers) {
            for (const int32_t peakScale : peakScales) {
                for (const auto& mode : modes) {
                    std::array<int32_t, TEVORLIN_TABLE_SIZE> expected{}, got{};
                    expected.fill(0x5A5A5A5A);
                    got.fill(0x5A5A5A5A);
                    stateUnderTest = DEFAULT_REGISTERS;
                    const int32_t expectedStatus = callInState(expected.data(), gamma, multiplier,
                                                               peakScale, mode[0], mode[1]);
                    stateUnderTest = unmasked.registers;
                    const int32_t status =
                        callInState(got.data(), gamma, multiplier, peakScale, mode[0], mode[1]);
                    ++calls;
                    if (status != expectedStatus || got != expected) {
                        if (differing++ == 0) {
                            std::fprintf(stderr,
                                         "    first: gamma %a, multiplier %ld, peak scale %ld, "
                                         "mode %ld/%ld\n",
                                         gamma, static_cast<long>(multiplier),
                                         static_cast<long>(peakScale), static_cast<long>(mode[0]),
                                         static_cast<long>(mode[1]));
                        }
                    }
                }
            }
        }
    }
    if (differing != 0 || callsNotRestored != 0) {
        std::fprintf(stderr,
                     "FAILED: edge arguments, %s: %d of %d differ; %ld calls changed the "
                     "state\n",
                     unmasked.name.c_str(), differing, calls, callsNotRestored);
        return false;
    }
    std::printf("edge arguments, %s: %d calls as in the default state, no trap\n",
                unmasked.name.c_str(), calls);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string group = argc == 2 ? argv[1] : "";
    bool holds = false;
    if (group == "x87") {
        holds = everySweepHolds(x87States(), true);
    } else if (group == "sse") {
        holds = everySweepHolds(sseStates(), true);
    } else if (group == "unmasked") {
        holds = everySweepHolds(unmaskedStates(), false);  // a set flag would trap at once
    } else if (group == "edges") {
        holds = edgesHold(unmaskedStates().back());
        holds = edgesHold(sseStates().back()) && holds;
    } else {
        std::fprintf(stderr, "usage: floating_point_state_host x87|sse|unmasked|edges\n");
        return 2;
    }
    return holds ? 0 : 1;
}
