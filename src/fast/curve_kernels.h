// SPDX-License-Identifier: MIT
// The fast path's kernels, written once over a vector vocabulary V (simd/vec_*.h): the power
// curve's entries, the toe segment's values and the rounding of a table. Lanes whose decision
// the margin does not settle go through the one-lane decision, which asks tablePow where it
// must.
//
// Included once per target, inside its namespace and region (fast/kernels_*.cpp), after the
// vocabularies; so it has no include guard.

#include "fast/fast_pow_lanes.h"

// The power curve's entry i from its fast power: by the margin, or else by tablePow.
inline int32_t fastPowerCurveEntry(int32_t i, double fast, double gamma, double peakValue) {
    return decideOnFastPow(
        fast, [&](double p) { return powerCurveEntry(i, p, peakValue); },
        [&] { return tablePow(powerCurveBase(i), gamma); });
}

// r for toe input i from its fast power: by the margin, or else by tablePow.
inline float fastSegmentPower(int32_t i, double fast, double exponent32) {
    return decideOnFastPow(
        fast, [](double p) { return static_cast<float>(p); },
        [&] { return segmentExactPower(i, exponent32); });
}

// Entries whose powers are computed ahead of their decisions: 512 bytes of stack.
inline constexpr int32_t POWER_BLOCK = 64;

// Power curve entries from i, LANES at a time, as far as whole vectors go; returns where it
// stopped. With h inside the int32 range the entry is max(trunc(h), i, 2i - 36); where trunc(h)
// is the same at both ends of the margin in every lane, that is the entries. The powers of a
// block come first, in a loop without branches whose iterations the processor overlaps.
template <class V>
int32_t powerCurveLanes(int32_t* curve, int32_t i, double gamma, double peakValue) {
    using Doubles = typename V::Doubles;
    const Doubles y = V::set(gamma);
    const Doubles margin = V::set(FAST_POW_MARGIN);
    const Doubles peak = V::set(peakValue);
    const Doubles half = V::set(0.5);
    // Powers of bases up to 1 stay below 1 + 2^-46: below this height every h is in range.
    const bool heightsInRange = std::fabs(peakValue) < 0x1p30;
    while (i + V::LANES <= TABLE_SIZE) {
        const int32_t start = i;
        const int32_t end =
            start + std::min(POWER_BLOCK, (TABLE_SIZE - start) / V::LANES * V::LANES);
        double powers[POWER_BLOCK];
        for (int32_t j = start; j < end; j += V::LANES) {
            V::store(powers + (j - start), fastPowerLanes<V>(LOG2_INPUT_OVER_255, j, y));
        }
        for (; i < end; i += V::LANES) {
            const Doubles fast = V::load(powers + (i - start));
            const Doubles spread = V::mul(fast, margin);
            const Doubles low = V::add(V::mul(V::sub(fast, spread), peak), half);
            const Doubles high = V::add(V::mul(V::add(fast, spread), peak), half);
            const typename V::Ints truncated = V::truncate(low);
            if ((heightsInRange || (V::allWithinInt32(low) && V::allWithinInt32(high))) &&
                V::allEqual(truncated, V::truncate(high))) {
                V::storeInts(curve + i, V::maxInts(V::maxInts(truncated, V::iota(i, 1)),
                                                   V::iota(2 * i - 36, 2)));
            } else {
                for (int32_t k = 0; k < V::LANES; ++k) {
                    curve[i + k] = fastPowerCurveEntry(i + k, powers[i - start + k], gamma, peakValue);
                }
            }
        }
    }
    return i;
}

// The toe segment's values from input i, LANES at a time, as far as whole vectors go; returns
// where it stopped. Where both ends of the margin round to the same float in every lane, those
// floats are the lanes' r.
template <class V>
int32_t toeSegmentLanes(double* work, int32_t i, double exponent32, const Segment& segment) {
    using Doubles = typename V::Doubles;
    const Doubles y = V::set(exponent32);
    const Doubles margin = V::set(FAST_POW_MARGIN);
    const Doubles offsetPlusOne = V::set(segment.powerOffset + 1.0);
    const Doubles offset = V::set(segment.powerOffset);
    const Doubles peak = V::set(segment.peakValue);
    const Doubles half = V::set(0.5);
    // The powers first, as in powerCurveLanes; each is then replaced by the segment's value.
    const int32_t end = i + (TABLE_SIZE - i) / V::LANES * V::LANES;
    for (int32_t j = i; j < end; j += V::LANES) {
        V::store(work + j, fastPowerLanes<V>(LOG2_INPUT_OVER_256, j, y));
    }
    for (; i < end; i += V::LANES) {
        const Doubles fast = V::load(work + i);
        const Doubles spread = V::mul(fast, margin);
        const typename V::Floats low = V::toFloats(V::sub(fast, spread));
        if (!segment.zeroHeight && V::allEqual(low, V::toFloats(V::add(fast, spread)))) {
            // segment.at in every lane, in its order
            const Doubles r = V::floatsToDoubles(low);
            V::store(work + i,
                     V::add(V::mul(V::sub(V::mul(r, offsetPlusOne), offset), peak), half));
        } else {
            for (int32_t k = 0; k < V::LANES; ++k) {
                work[i + k] = segment.at(fastSegmentPower(i + k, work[i + k], exponent32));
            }
        }
    }
    return i;
}

// curve[j] = roundHalfUp(values[j]) from j, LANES at a time, as far as whole vectors go;
// returns where it stopped. In the int32 range the rule is t = trunc(v), then t when
// t + 0.5 > v, else t + 1 held at INT32_MAX, all exact in doubles; other lanes (NaN too)
// take roundHalfUp itself.
template <class V>
int32_t roundLanes(const double* values, int32_t* curve, int32_t j) {
    using Doubles = typename V::Doubles;
    const Doubles half = V::set(0.5);
    const Doubles one = V::set(1.0);
    const Doubles largest = V::set(2147483647.0);
    for (; j + V::LANES <= TABLE_SIZE; j += V::LANES) {
        const Doubles v = V::load(values + j);
        if (!V::allWithinInt32(v)) {
            for (int32_t k = 0; k < V::LANES; ++k) {
                curve[j + k] = roundHalfUp(values[j + k]);
            }
            continue;
        }
        const Doubles t = V::intsToDoubles(V::truncate(v));
        const Doubles rounded = V::min(V::select(V::greater(V::add(t, half), v), t, V::add(t, one)), largest);
        V::storeInts(curve + j, V::truncate(rounded));
    }
    return j;
}

// The kernels of this target. Each starts at the whole vector holding its first entry, so
// that it ends with whole vectors at 256; the few entries before `first` that this computes
// too are overwritten by the caller (fast/fast_path.cpp), as are lanes of base 0, whose tabled
// logarithm is 0.
inline int32_t vectorStart(int32_t first, int lanes) { return first - first % lanes; }

template <class V>
void powerCurve(int32_t* curve, double gamma, double peakValue) {
    powerCurveLanes<V>(curve, vectorStart(1, V::LANES), gamma, peakValue);
}

template <class V>
void toeSegment(double* work, int32_t first, double exponent32, const Segment& segment) {
    toeSegmentLanes<V>(work, vectorStart(first, V::LANES), exponent32, segment);
}

template <class V>
void roundTable(const double* values, int32_t* curve, int32_t first) {
    roundLanes<V>(values, curve, vectorStart(first, V::LANES));
}

template <class V>
constexpr Kernels kernelsOver() {
    return {&powerCurve<V>, &toeSegment<V>, &roundTable<V>};
}
