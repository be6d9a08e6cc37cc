// SPDX-License-Identifier: MIT
// Unsigned fixed-point numbers of 32 integer bits and 32 * FRACTION_LIMBS fraction bits, for
// the pow's accurate phases: 32-bit limbs with 64-bit products, so that every target (32-bit
// x86 and WebAssembly too) runs the same integer arithmetic. Every operation is exact or
// truncates (rounds toward zero) by less than one unit of the last limb, ULP = 2^-32F; none
// overflows the integer part for the values the phases use (all below 2^11).
#ifndef TEVORLIN_FIXED_POINT_H
#define TEVORLIN_FIXED_POINT_H

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace tevorlin {

template <int FRACTION_LIMBS>
struct Fixed {
    static constexpr int LIMBS = FRACTION_LIMBS + 1;
    static constexpr int FRACTION_BITS = 32 * FRACTION_LIMBS;
    uint32_t limb[static_cast<std::size_t>(LIMBS)] =
        {};  // limb[0] the integer part, then the fraction's, most first

    static Fixed integer(uint32_t value) {
        Fixed result;
        result.limb[0] = value;
        return result;
    }

    // 2^-bit, for 0 <= bit <= FRACTION_BITS.
    static Fixed powerOfTwo(int bit) {
        Fixed result;
        result.limb[(bit + 31) / 32] = uint32_t{1} << ((32 - bit % 32) % 32);
        return result;
    }

    // |d| truncated to the fraction's bits, for |d| < 2^32.
    static Fixed fromDouble(double d) {
        const uint64_t bits = std::bit_cast<uint64_t>(d) & 0x7FFF'FFFF'FFFF'FFFFULL;
        const int biased = static_cast<int>(bits >> 52);
        Fixed result;
        if (bits == 0) {
            return result;
        }
        const uint64_t mantissa = biased == 0 ? (bits & 0x000F'FFFF'FFFF'FFFFULL)
                                              : (bits & 0x000F'FFFF'FFFF'FFFFULL) | (1ULL << 52);
        const int exponent = (biased == 0 ? 1 : biased) - 1075;  // |d| = mantissa * 2^exponent
        result.limb[1] = static_cast<uint32_t>(mantissa >> 32);  // mantissa * 2^-64
        result.limb[2] = static_cast<uint32_t>(mantissa);
        return exponent + 64 >= 0 ? shiftedLeft(result, exponent + 64)
                                  : shiftedRight(result, -(exponent + 64));
    }

    static Fixed shiftedLeft(const Fixed& a, int bits) {
        Fixed result;
        const int limbs = bits / 32;
        const int rest = bits % 32;
        for (int i = 0; i + limbs < LIMBS; ++i) {
            uint64_t wide = uint64_t{a.limb[i + limbs]} << rest;
            if (rest != 0 && i + limbs + 1 < LIMBS) {
                wide |= a.limb[i + limbs + 1] >> (32 - rest);
            }
            result.limb[i] = static_cast<uint32_t>(wide);
        }
        return result;
    }

    static Fixed shiftedRight(const Fixed& a, int bits) {
        Fixed result;
        const int limbs = bits / 32;
        const int rest = bits % 32;
        for (int i = LIMBS - 1; i >= limbs; --i) {
            uint64_t wide = a.limb[i - limbs] >> rest;
            if (rest != 0 && i - limbs - 1 >= 0) {
                wide |= uint64_t{a.limb[i - limbs - 1]} << (32 - rest);
            }
            result.limb[i] = static_cast<uint32_t>(wide);
        }
        return result;
    }

    bool isZero() const {
        return std::all_of(std::begin(limb), std::end(limb),
                           [](uint32_t part) { return part == 0; });
    }

    // The index of the first nonzero fraction limb (1 for a value of 2^-32 or more), or LIMBS.
    int leadingLimb() const {
        int i = 0;
        while (i < LIMBS && limb[i] == 0) {
            ++i;
        }
        return i;
    }

    // The value to about 64 bits, for choosing a reduction's integer.
    double approximately() const {
        return static_cast<double>(limb[0]) + static_cast<double>(limb[1]) * 0x1p-32 +
               static_cast<double>(limb[2]) * 0x1p-64;
    }
};

template <int F>
bool operator<(const Fixed<F>& a, const Fixed<F>& b) {
    for (int i = 0; i < Fixed<F>::LIMBS; ++i) {
        if (a.limb[i] != b.limb[i]) {
            return a.limb[i] < b.limb[i];
        }
    }
    return false;
}

template <int F>
Fixed<F> operator+(const Fixed<F>& a, const Fixed<F>& b) {
    Fixed<F> sum;
    uint64_t carry = 0;
    for (int i = Fixed<F>::LIMBS - 1; i >= 0; --i) {
        carry += uint64_t{a.limb[i]} + b.limb[i];
        sum.limb[i] = static_cast<uint32_t>(carry);
        carry >>= 32;
    }
    return sum;
}

// a - b, for a >= b.
template <int F>
Fixed<F> operator-(const Fixed<F>& a, const Fixed<F>& b) {
    Fixed<F> difference;
    uint64_t borrow = 0;
    for (int i = Fixed<F>::LIMBS - 1; i >= 0; --i) {
        const uint64_t subtrahend = uint64_t{b.limb[i]} + borrow;
        borrow = a.limb[i] < subtrahend ? 1 : 0;
        // cppcheck-suppress constStatement ; an assignment, which cppcheck takes for a read
        difference.limb[i] =
            static_cast<uint32_t>((uint64_t{a.limb[i]} + (borrow << 32)) - subtrahend);
    }
    return difference;
}

// a * b truncated, for a * b < 2^32.
template <int F>
Fixed<F> operator*(const Fixed<F>& a, const Fixed<F>& b) {
    constexpr int LIMBS = Fixed<F>::LIMBS;
    // Column by column, lowest first: column c sums limb i times limb j for i + j = c and
    // weighs 2^(-32c), so columns 0 to LIMBS - 1 are the product's limbs, and what column 0
    // carries would be the overflow, which the caller rules out. A column's products are
    // summed as their low and high halves (each sum below LIMBS * 2^32), so nothing
    // overflows and no column needs storing.
    Fixed<F> product;
    uint64_t carry = 0;
    for (int c = 2 * LIMBS - 2; c >= 0; --c) {
        uint64_t lows = carry;
        uint64_t highs = 0;
        const int first = c < LIMBS ? 0 : c - LIMBS + 1;
        const int last = c < LIMBS ? c : LIMBS - 1;
        for (int i = first; i <= last; ++i) {
            const uint64_t term = uint64_t{a.limb[i]} * b.limb[c - i];
            lows += term & 0xFFFF'FFFFULL;
            highs += term >> 32;
        }
        if (c < LIMBS) {
            product.limb[c] = static_cast<uint32_t>(lows);
        }
        carry = highs + (lows >> 32);
    }
    return product;
}

// a * n, for a * n < 2^32.
template <int F>
Fixed<F> times(const Fixed<F>& a, uint32_t n) {
    Fixed<F> product;
    uint64_t carry = 0;
    for (int i = Fixed<F>::LIMBS - 1; i >= 0; --i) {
        carry += uint64_t{a.limb[i]} * n;
        product.limb[i] = static_cast<uint32_t>(carry);
        carry >>= 32;
    }
    return product;
}

// a / n truncated, n > 0.
template <int F>
Fixed<F> dividedBy(const Fixed<F>& a, uint32_t n) {
    Fixed<F> quotient;
    uint64_t remainder = 0;
    for (int i = 0; i < Fixed<F>::LIMBS; ++i) {
        const uint64_t part = (remainder << 32) | a.limb[i];
        quotient.limb[i] = static_cast<uint32_t>(part / n);
        remainder = part % n;
    }
    return quotient;
}

// A signed fixed-point number as sign and magnitude.
template <int F>
struct SignedFixed {
    Fixed<F> magnitude;
    bool negative = false;
};

template <int F>
SignedFixed<F> operator+(const SignedFixed<F>& a, const SignedFixed<F>& b) {
    if (a.negative == b.negative) {
        return {a.magnitude + b.magnitude, a.negative};
    }
    if (a.magnitude < b.magnitude) {
        return {b.magnitude - a.magnitude, b.negative};
    }
    return {a.magnitude - b.magnitude, a.negative};
}

template <int F>
SignedFixed<F> operator-(const SignedFixed<F>& a) {
    return {a.magnitude, !a.negative};
}

}  // namespace tevorlin

#endif  // TEVORLIN_FIXED_POINT_H
