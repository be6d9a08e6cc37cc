// SPDX-License-Identifier: MIT
// The fast path's kernels, written once over a vector vocabulary V (simd/vec_*.h): the power
// curve's entries, the toe segment's values and the rounding of a table. Lanes whose decision
// the margin does not settle go through the one-lane decision, which asks tablePow where it
// must.
//
// Included once per width by fast/kernels_at_width.h, after the vocabularies and
// fast/fast_pow_lanes.h; so it has no include guard.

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

// Entries decided together: their powers first, in a loop without branches whose iterations
// the processor overlaps; then the decisions, with no call in the way; then, one at a time,
// the lanes the margin left.
inline constexpr int32_t BLOCK = 64;

// Where a kernel starts: the whole vector holding its first entry, so that it ends with whole
// vectors at 256. The few entries it computes before `first` are overwritten by the caller
// (fast/fast_path.cpp), as are lanes of base 0, whose tabled logarithm is 0.
inline int32_t vectorStart(int32_t first, int lanes) { return first - first % lanes; }

// The vectors of a block left to the one-lane decision, one bit a vector: in 32 bits where a
// block has at most 32 vectors, which 32-bit x86 shifts by one instruction (a 64-bit shift
// there takes a branch and two registers the kernels need).
template <int LANES>
struct Undecided {
    using Bits = std::conditional_t<(BLOCK / LANES > 32), uint64_t, uint32_t>;
    Bits bits = 0;

    // The vector whose first entry is `offset` within the block (a multiple of LANES).
    void add(int32_t offset) { bits |= Bits{1} << bitOf(offset); }
    // add(offset) unless `decided`, without a branch.
    void addUnless(bool decided, int32_t offset) {
        bits |= static_cast<Bits>(decided ? 0U : 1U) << bitOf(offset);
    }
    // f(offset) for each lane of each vector added.
    template <typename F>
    void forEachLane(F f) const {
        for (Bits left = bits; left != 0; left &= left - 1) {
            const auto first = static_cast<int32_t>(std::countr_zero(left)) * LANES;
            for (int32_t k = 0; k < LANES; ++k) {
                f(first + k);
            }
        }
    }

private:
    static uint32_t bitOf(int32_t offset) { return static_cast<uint32_t>(offset) / LANES; }
};

// For the blocks of whole vectors from the one holding `first` to 256: the block's fast
// powers pow(x_i, y), stored from powersOf(start) on, then decide(i, fast) for each of its
// vectors in order, then settle(i, fast) for each lane of the vectors where decide returned
// false (and stored nothing), and last done(start, length).
template <class V, typename PowersOf, typename Decide, typename Settle, typename Done>
TEVORLIN_ALWAYS_INLINE void decideInBlocks(const double* log2Table, double y, int32_t first,
                                           PowersOf powersOf, Decide decide, Settle settle,
                                           Done done) {
    const typename V::Doubles exponent = V::set(y);
    for (int32_t start = vectorStart(first, V::LANES); start < TABLE_SIZE; start += BLOCK) {
        const int32_t length = std::min(BLOCK, TABLE_SIZE - start);  // whole vectors
        double* const powers = powersOf(start);
        for (int32_t j = 0; j < length; j += V::LANES) {
            V::store(powers + j, fastPowerLanes<V>(log2Table, start + j, exponent));
        }
        Undecided<V::LANES> undecided;
        for (int32_t j = 0; j < length; j += V::LANES) {
            if (!decide(start + j, V::load(powers + j))) {
                undecided.add(j);
            }
        }
        undecided.forEachLane([&](int32_t j) { settle(start + j, powers[j]); });
        done(start, length);
    }
}

// The power curve's entries 0 to 255, with h inside the int32 range the entry max(trunc(h), i,
// 2i - 36): where trunc(h) is the same at both ends of the margin in every lane, that is the
// vector's entries. Each block's powers first, in a loop without branches, then their
// decisions, each vector's entries stored whether decided or not; undecided[b] gets the
// vectors of block b left undecided, which the caller settles over them. Nothing here calls
// out, so the constants stay in registers and none is spilled. CHECK_RANGE: whether a height
// may leave the int32 range.
template <class V, bool CHECK_RANGE>
TEVORLIN_NEVER_INLINE void powerCurveBlocks(int32_t* curve, double gamma, double peakValue,
                                            Undecided<V::LANES>* undecided) {
    using Doubles = typename V::Doubles;
    const Doubles exponent = V::set(gamma);
    const Doubles margin = V::held(V::set(FAST_POW_MARGIN));
    const Doubles peak = V::held(V::set(peakValue));
    const Doubles half = V::held(V::set(0.5));
    double powers[BLOCK];  // 512 bytes of stack
    for (int32_t start = 0; start < TABLE_SIZE; start += BLOCK) {
        TEVORLIN_UNROLLED
        for (int32_t j = 0; j < BLOCK; j += V::LANES) {
            V::store(powers + j, fastPowerLanes<V>(LOG2_INPUT_OVER_255, start + j, exponent));
        }
        Undecided<V::LANES> left;  // a local: the table's stores might alias the caller's array
        TEVORLIN_UNROLLED
        for (int32_t j = 0; j < BLOCK; j += V::LANES) {
            const Doubles fast = V::load(powers + j);
            // Both ends of the margin by decideOnFastPow's own operations, unfused and in its
            // order, and h by powerCurveEntry's: so each lane's low and high are the one-lane
            // decision's, and where their truncations agree so do its two entries, which makes
            // them its decision (and tablePow's).
            const Doubles spread = V::mul(fast, margin);
            const Doubles low = V::add(V::mul(V::sub(fast, spread), peak), half);
            const Doubles high = V::add(V::mul(V::add(fast, spread), peak), half);
            const typename V::Ints truncated = V::truncate(low);
            const bool decided =
                (!CHECK_RANGE || (V::allWithinInt32(low) && V::allWithinInt32(high))) &&
                V::allSameTruncation(low, high);
            V::storeInts(curve + start + j,
                         V::maxInts(truncated, V::loadInts(POWER_CURVE_FLOORS.data() + start + j)));
            left.addUnless(decided, j);
        }
        undecided[start / BLOCK] = left;
    }
}

// Power curve entries 1 to 255 (and entry 0, which the caller overwrites). The lanes the
// margin leaves go through the one-lane decision, from the one-lane fast power: any power
// within FAST_POW_BOUND serves it.
template <class V>
void powerCurve(int32_t* curve, double gamma, double peakValue) {
    Undecided<V::LANES> undecided[TABLE_SIZE / BLOCK];
    // Powers of bases up to 1 stay below 1 + 2^-46: below this height every h is in range.
    if (absoluteValue(peakValue) < 0x1p30) {
        powerCurveBlocks<V, false>(curve, gamma, peakValue, undecided);
    } else {
        powerCurveBlocks<V, true>(curve, gamma, peakValue, undecided);
    }
    for (int32_t start = 0; start < TABLE_SIZE; start += BLOCK) {
        undecided[start / BLOCK].forEachLane([&](int32_t j) {
            const int32_t i = start + j;
            const double fast = fastPowerLanes<VecScalar>(LOG2_INPUT_OVER_255, i, gamma);
            curve[i] = fastPowerCurveEntry(i, fast, gamma, peakValue);
        });
    }
}

// Where every lane is at least 0.5, roundHalfUp(v) is trunc(v + 0.5) with the sum rounded
// once: below the next power of two 2^k the sum is exact, and from it on it rounds to within
// [2^k, 2^k + 0.5], which truncates to 2^k, as v (at least 2^k - 0.5) rounds half up
// (proofs/half_up_rounding.py). Two operations where the general rule takes five.

// codes[k] = roundHalfUp(v[k]) in every lane, where the lanes all lie in the int32 range
// (else false, and nothing stored). There the rule is t = trunc(v), then t when t + 0.5 > v,
// else t + 1 held at INT32_MAX, all exact in doubles; or, every lane at least 0.5,
// trunc(v + 0.5) held at INT32_MAX (above).
template <class V>
TEVORLIN_ALWAYS_INLINE bool roundLanes(typename V::Doubles v, int32_t* codes) {
    using Doubles = typename V::Doubles;
    if (!V::allWithinInt32(v)) {
        return false;
    }
    if (V::allAtLeast(v, V::set(0.5))) {
        V::storeInts(codes, V::truncate(V::min(V::add(v, V::set(0.5)), V::set(2147483647.0))));
        return true;
    }
    const Doubles t = V::wholeTowardZero(v);
    const Doubles rounded =
        V::min(V::select(V::greater(V::add(t, V::set(0.5)), v), t, V::add(t, V::set(1.0))),
               V::set(2147483647.0));
    V::storeInts(codes, V::wholeToInts(rounded));
    return true;
}

// codes[j] = roundHalfUp(values[j]) for j below length, a whole number of vectors; vectors
// with a lane beyond the int32 range (or NaN) take roundHalfUp itself.
template <class V>
TEVORLIN_ALWAYS_INLINE void roundValues(const double* values, int32_t* codes, int32_t length) {
    Undecided<V::LANES> beyond;
    for (int32_t j = 0; j < length; j += V::LANES) {
        if (!roundLanes<V>(V::load(values + j), codes + j)) {
            beyond.add(j);
        }
    }
    beyond.forEachLane([&](int32_t j) { codes[j] = roundHalfUp(values[j]); });
}

// roundHalfUp in every lane for values known to lie within +-(2^31 - 1): the rules of
// roundLanes, where neither t + 1 nor v + 0.5 can pass INT32_MAX.
template <class V>
TEVORLIN_ALWAYS_INLINE void roundLanesInRange(typename V::Doubles v, int32_t* codes) {
    using Doubles = typename V::Doubles;
    if (V::allAtLeast(v, V::set(0.5))) {
        V::storeInts(codes, V::truncate(V::add(v, V::set(0.5))));
        return;
    }
    const Doubles t = V::wholeTowardZero(v);
    V::storeInts(codes, V::wholeToInts(V::select(V::greater(V::add(t, V::set(0.5)), v), t,
                                                 V::add(t, V::set(1.0)))));
}

// The toe segment's entries from r, its powers rounded to floats, a vector at a time:
// roundHalfUp(segment.at(r)) in every lane, in segment.at's order (segment.zeroHeight false).
template <class V>
struct SegmentCodes {
    using Doubles = typename V::Doubles;
    Doubles offsetPlusOne;
    Doubles offset;
    Doubles peak;
    // Whether every value lies within +-(2^31 - 1), so that no lane needs the range's checks.
    // With r in [0, 1] and four roundings of 2^-53, |value| <= S (1 + 2^-53)^4 + 0.5 (1 + 2^-53)
    // for S = (|powerOffset + 1| + |powerOffset|) |peakValue|; the bound below, rounded three
    // times more, stays above that (and is false for NaN or infinity): proofs/toe_range_bound.py.
    bool withinInt32;

    explicit SegmentCodes(const Segment& segment)
        : offsetPlusOne(V::set(segment.powerOffset + 1.0)),
          offset(V::set(segment.powerOffset)),
          peak(V::set(segment.peakValue)),
          withinInt32(
              (absoluteValue(segment.powerOffset + 1.0) + absoluteValue(segment.powerOffset)) *
                      absoluteValue(segment.peakValue) * (1.0 + 0x1p-48) +
                  1.0 <
              2147483647.0) {}

    // WITHIN_INT32: withinInt32, which the caller's loop is made for.
    template <bool WITHIN_INT32>
    TEVORLIN_ALWAYS_INLINE void store(int32_t* codes, Doubles r) const {
        const Doubles value =
            V::add(V::mul(V::sub(V::mul(r, offsetPlusOne), offset), peak), V::set(0.5));
        if constexpr (WITHIN_INT32) {
            roundLanesInRange<V>(value, codes);
        } else if (!roundLanes<V>(value, codes)) {
            alignas(64) double values[V::LANES];
            V::store(values, value);
            for (int k = 0; k < V::LANES; ++k) {
                codes[k] = roundHalfUp(values[k]);
            }
        }
    }
};

// For a whole exponent n from 2 to 5, x^n for x = i/256 is exact in doubles, step by step
// (i^k < 2^40 for k <= 5), so it is tablePow's correctly rounded power itself: no margin, and
// no tablePow for the bases whose power lies halfway between two floats, which only whole
// exponents give (i^n of 25 significant bits).

// x^N by squaring: every product is exact (above), so in any order it is the same double.
template <class V, int N>
TEVORLIN_ALWAYS_INLINE typename V::Doubles wholePower(typename V::Doubles x) {
    if constexpr (N == 1) {
        return x;
    } else {
        const typename V::Doubles half = wholePower<V, N / 2>(x);
        const typename V::Doubles square = V::mul(half, half);
        return N % 2 == 0 ? square : V::mul(square, x);
    }
}

// x^N rounded to a float, r: for N up to 3, x^N = i^N / 256^N with i^N below 2^24, a float
// already.
template <class V, int N>
TEVORLIN_ALWAYS_INLINE typename V::Doubles wholePowerAsFloat(typename V::Doubles x) {
    if constexpr (N <= 3) {
        return wholePower<V, N>(x);
    } else {
        return V::floatsToDoubles(V::toFloats(wholePower<V, N>(x)));
    }
}

// The toe segment's entries from the vector holding curve[first] to curve[255] for the whole
// exponent N (above). The bases i/256 come by adding LANES/256, exact below 1.
template <class V, int N, bool WITHIN_INT32>
TEVORLIN_ALWAYS_INLINE void toeSegmentOfWholeExponent(int32_t* curve, int32_t first,
                                                      const SegmentCodes<V>& codes) {
    const int32_t start = vectorStart(first, V::LANES);
    const typename V::Doubles step = V::loopInvariant(V::set(V::LANES * TOE_INPUT_STEP));
    typename V::Doubles x = V::mul(V::intsToDoubles(V::iota(start, 1)), V::set(TOE_INPUT_STEP));
    for (int32_t i = start; i < TABLE_SIZE; i += V::LANES) {
        codes.template store<WITHIN_INT32>(curve + i, wholePowerAsFloat<V, N>(x));
        x = V::add(x, step);
    }
}

template <class V, int N>
void toeSegmentOfWholeExponent(int32_t* curve, int32_t first, const Segment& segment) {
    const SegmentCodes<V> codes(segment);
    if (codes.withinInt32) {
        toeSegmentOfWholeExponent<V, N, true>(curve, first, codes);
    } else {
        toeSegmentOfWholeExponent<V, N, false>(curve, first, codes);
    }
}

// toeSegment's entries by the margin (below), in a loop made for codes.withinInt32 ==
// WITHIN_INT32.
template <class V, bool WITHIN_INT32>
void toeSegmentByMargin(int32_t* curve, int32_t first, double exponent32, const Segment& segment) {
    using Doubles = typename V::Doubles;
    const SegmentCodes<V> codes(segment);
    const Doubles margin = V::set(FAST_POW_MARGIN);
    const bool zeroHeight = segment.zeroHeight;  // held: the table's stores might alias it
    alignas(64) double powers[BLOCK];            // 512 bytes of stack
    decideInBlocks<V>(
        LOG2_INPUT_OVER_256, exponent32, first, [&](int32_t) { return powers; },
        [&](int32_t i, Doubles fast) {
            const Doubles spread = V::mul(fast, margin);
            const typename V::Floats low = V::toFloats(V::sub(fast, spread));
            if (zeroHeight || !V::allEqual(low, V::toFloats(V::add(fast, spread)))) {
                return false;
            }
            codes.template store<WITHIN_INT32>(curve + i, V::floatsToDoubles(low));
            return true;
        },
        [&](int32_t i, double fast) {
            curve[i] = roundHalfUp(segment.at(fastSegmentPower(i, fast, exponent32)));
        },
        [](int32_t, int32_t) {});
}

// The toe segment's entries curve[first] to curve[255], first >= 1, a block at a time. Where
// both ends of the margin round to the same float in every lane, those floats are the
// vector's r, and its entries are made at once; the lanes of the others, one at a time.
template <class V>
void toeSegment(int32_t* curve, int32_t first, double exponent32, const Segment& segment) {
    if (!segment.zeroHeight) {
        if (exponent32 == 2.0) {
            return toeSegmentOfWholeExponent<V, 2>(curve, first, segment);
        }
        if (exponent32 == 3.0) {
            return toeSegmentOfWholeExponent<V, 3>(curve, first, segment);
        }
        if (exponent32 == 4.0) {
            return toeSegmentOfWholeExponent<V, 4>(curve, first, segment);
        }
        if (exponent32 == 5.0) {
            return toeSegmentOfWholeExponent<V, 5>(curve, first, segment);
        }
    }
    // Each loop makes its own codes: kept here, they would take stack beside its own.
    if (SegmentCodes<V>(segment).withinInt32) {
        toeSegmentByMargin<V, true>(curve, first, exponent32, segment);
    } else {
        toeSegmentByMargin<V, false>(curve, first, exponent32, segment);
    }
}

#ifdef TEVORLIN_PROBES
// curve[j] = roundHalfUp(values[j]) for j from first to 255, a block at a time.
template <class V>
void roundTable(const double* values, int32_t* curve, int32_t first) {
    for (int32_t start = vectorStart(first, V::LANES); start < TABLE_SIZE; start += BLOCK) {
        roundValues<V>(values + start, curve + start, std::min(BLOCK, TABLE_SIZE - start));
    }
}

template <class V>
void fastPowers(const double* log2Table, double y, double* powers) {
    for (int32_t i = 0; i < TABLE_SIZE; i += V::LANES) {
        V::store(powers + i, fastPowerLanes<V>(log2Table, i, V::set(y)));
    }
}
#endif

template <class V>
constexpr Kernels kernelsOver() {
#ifdef TEVORLIN_PROBES
    return {&powerCurve<V>, &toeSegment<V>, &roundTable<V>, &fastPowers<V>};
#else
    return {&powerCurve<V>, &toeSegment<V>};
#endif
}
