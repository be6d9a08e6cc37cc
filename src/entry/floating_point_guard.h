// SPDX-License-Identifier: MIT
// The floating-point state the tables are defined in, set for the length of one call, and the
// caller's own given back exactly afterwards: its control words, and its exception flags, so
// that no flag the call raised stays set and none that was set is cleared.
//
// The tables' state: IEEE double rounded to nearest, subnormals neither flushed to zero nor
// read as zero, every exception masked; wherever a call may touch the x87 unit (below), that
// unit at 64-bit precision, rounding to nearest. Host processes leave other states behind:
// Direct3D 9 sets the x87 unit to 24-bit precision, MSVC programs run it at 53, audio and game
// engines flush subnormals, debug builds unmask traps.
//
// On x86 the registers are read and written directly (a few nanoseconds): MinGW's <cfenv>
// executes CPUID on every call, and its FE_DFL_ENV leaves MXCSR alone. The environment is the
// calling thread's own, so the call stays re-entrant.
#ifndef TEVORLIN_FLOATING_POINT_GUARD_H
#define TEVORLIN_FLOATING_POINT_GUARD_H

#include <cstdint>

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__i386__) || defined(__x86_64__))
#  define TEVORLIN_GUARD_X86_ASM 1
#elif defined(_MSC_VER) && (defined(_M_IX86) || defined(_M_X64))
#  define TEVORLIN_GUARD_X86_MSVC 1
#  include <xmmintrin.h>
#else
#  include <cfenv>
#endif

namespace tevorlin {

#if defined(TEVORLIN_GUARD_X86_ASM) || defined(TEVORLIN_GUARD_X86_MSVC)

// MXCSR: all six exceptions masked, round to nearest, no flush-to-zero or
// denormals-are-zero; and every exception flag already raised, since an operation that must
// raise a clear flag takes a microcode assist on some processors. The caller's own flags
// come back when the call returns.
inline constexpr uint32_t TABLE_MXCSR = 0x1F80 | 0x003F;
// x87 control word: all six exceptions masked, 64-bit precision, round to nearest.
inline constexpr uint16_t TABLE_X87_CONTROL = 0x037F;
// The x87 status word's exception flags, stack fault and summary bits.
inline constexpr uint16_t X87_FLAG_BITS = 0x80FF;

// The status word's slot of a saved x87 environment (28 bytes: control, status and tag word
// first, each in a 32-bit slot) with the caller's flags in place of the call's: the status
// word can only be written back through the whole environment.
inline uint32_t withCallerFlags(uint32_t statusSlot, uint16_t callerStatus) {
    return (statusSlot & ~uint32_t{X87_FLAG_BITS}) | (callerStatus & X87_FLAG_BITS);
}

// The caller's floating-point environment, as the call found it.
struct CallerFloatingPoint {
    uint32_t mxcsr;
    uint16_t x87Control;
    uint16_t x87Status;
};

#  if defined(TEVORLIN_GUARD_X86_ASM)

// Whether a call may touch the x87 unit: on 32-bit x86 doubles come back through it; the
// Windows builds keep it covered on both widths, as they did while MinGW's pow used it (no
// table depends on it now). Elsewhere on x86-64 nothing in a call reads or changes it, so the
// guard leaves it alone and spends nothing on it.
#    if defined(__i386__) || defined(_WIN32)
inline constexpr bool X87_IN_USE = true;
#    else
inline constexpr bool X87_IN_USE = false;
#    endif

// Saves the caller's environment and sets the tables' own.
inline CallerFloatingPoint enterTableArithmetic() {
    CallerFloatingPoint caller{};
    __asm__ __volatile__("stmxcsr %0" : "=m"(caller.mxcsr));
    const uint32_t mxcsr = TABLE_MXCSR;
    __asm__ __volatile__("ldmxcsr %0" : : "m"(mxcsr) : "memory");
    if constexpr (X87_IN_USE) {
        __asm__ __volatile__("fnstcw %0" : "=m"(caller.x87Control));
        __asm__ __volatile__("fnstsw %0" : "=am"(caller.x87Status));
        const uint16_t x87Control = TABLE_X87_CONTROL;
        __asm__ __volatile__("fldcw %0" : : "m"(x87Control) : "memory");
    }
    return caller;
}

// Gives the caller's environment back exactly.
inline void leaveTableArithmetic(const CallerFloatingPoint& caller) {
    if constexpr (X87_IN_USE) {
        uint16_t x87Status = 0;
        __asm__ __volatile__("fnstsw %0" : "=am"(x87Status) : : "memory");
        if (((x87Status ^ caller.x87Status) & X87_FLAG_BITS) != 0) {
            if ((caller.x87Status & X87_FLAG_BITS) == 0) {
                __asm__ __volatile__("fnclex" : : : "memory");
            } else {
                uint32_t environment[7];
                __asm__ __volatile__("fnstenv %0" : "=m"(environment));
                environment[1] = withCallerFlags(environment[1], caller.x87Status);
                __asm__ __volatile__("fldenv %0" : : "m"(environment) : "memory");
            }
        }
        __asm__ __volatile__("fldcw %0" : : "m"(caller.x87Control) : "memory");
    }
    __asm__ __volatile__("ldmxcsr %0" : : "m"(caller.mxcsr) : "memory");
}

#  else  // MSVC: its intrinsics for MXCSR; the x87 unit, used only by 32-bit code, by __asm

// clang-format off
inline CallerFloatingPoint enterTableArithmetic() {
    CallerFloatingPoint caller{};
    caller.mxcsr = _mm_getcsr();
#    if defined(_M_IX86)
    uint16_t control, status;
    const uint16_t tableControl = TABLE_X87_CONTROL;
    __asm {
        fnstcw control
        fnstsw status
        fldcw tableControl
    }
    caller.x87Control = control;
    caller.x87Status = status;
#    endif
    _mm_setcsr(TABLE_MXCSR);
    return caller;
}

inline void leaveTableArithmetic(const CallerFloatingPoint& caller) {
#    if defined(_M_IX86)
    uint16_t status;
    __asm { fnstsw status }
    if (((status ^ caller.x87Status) & X87_FLAG_BITS) != 0) {
        if ((caller.x87Status & X87_FLAG_BITS) == 0) {
            __asm { fnclex }
        } else {
            uint32_t environment[7];
            __asm { fnstenv environment }
            environment[1] = withCallerFlags(environment[1], caller.x87Status);
            __asm { fldenv environment }
        }
    }
    const uint16_t control = caller.x87Control;
    __asm { fldcw control }
#    endif
    _mm_setcsr(caller.mxcsr);
}
// clang-format on

#  endif

#else  // other processors: the C library's own environment calls

struct CallerFloatingPoint {
    std::fenv_t environment;
};

inline CallerFloatingPoint enterTableArithmetic() {
    CallerFloatingPoint caller{};
    std::fegetenv(&caller.environment);
    std::fesetenv(FE_DFL_ENV);
    return caller;
}

inline void leaveTableArithmetic(const CallerFloatingPoint& caller) {
    std::fesetenv(&caller.environment);
}

#endif

}  // namespace tevorlin

#undef TEVORLIN_GUARD_X86_ASM
#undef TEVORLIN_GUARD_X86_MSVC

#endif  // TEVORLIN_FLOATING_POINT_GUARD_H
