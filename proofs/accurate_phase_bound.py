# SPDX-License-Identifier: MIT
"""The correctly rounded pow's accurate phases (src/pow/accurate_phase.h): their error, in
units of the fixed point's last bit (ULP), composed in exact rational arithmetic term by term
as the header's analysis argues it, with the constants read from the code (the squarings,
the radius, the exponent bound the pow promises), and checked against the rounding test's
radius: the error on a mantissa below 2, with room for the rounding of the interval's ends,
must stay inside it; and within the bounds the code states (ACCURATE_*_BOUND_LOG2_ULP). The
series' length is checked too: for w below ln 2 / 2^SQUARINGS the rest after SERIES_TERMS terms
(as seriesTerms counts them) must be below 1 ULP. Negative control: a radius one bit smaller,
a larger exponent bound, one squaring fewer, or stated bounds too small, must fail.

    accurate_phase_bound.py SOURCE_DIR [--negative-controls]
"""
import math
import pathlib
import re
import sys

from exact import F, negative_controls_asked, verdict

LN2_BELOW = F(6931471805599453, 10**16)  # below ln 2
ENDS = 4                                 # the interval's ends, rounded: a few ULP


def integer(text, pattern):
    return int(re.search(pattern, text).group(1))


HORNER_ARGUED = F(2) ** F(102, 100)           # exp w's evaluation: 2^1.02 ULP, as argued
LN2_ABOVE = F(6931471805599454, 10**16)


def series_terms(phase, fraction_bits):
    """SERIES_TERMS as the code's seriesTerms computes it, with the half-bits of w it assumes
    read from the code: (terms, that assumption)."""
    half_bits = integer(phase, r"twiceBits \+= (\d+) \+ 2 \*")
    twice_bits, n = 0, 0
    while True:
        twice_bits += half_bits + 2 * ((n + 1).bit_length() - 1)
        if twice_bits >= 2 * fraction_bits:
            return n, half_bits
        n += 1


def series_failures(phase, squarings):
    """What fails in exp w's series at each phase's precision: the rest after SERIES_TERMS
    terms must be below 1 ULP, and Horner's rule's truncations within the argued 2^1.02, for
    w below ln 2 / 2^squarings."""
    failures = []
    w_max = LN2_ABOVE / 2**squarings
    for words in (integer(phase, r"ACCURATE_PHASE_WORDS = (\d+);"),
                  integer(phase, r"LAST_PHASE_WORDS = (\d+);")):
        n, half_bits = series_terms(phase, 32 * words)
        rest = w_max ** (n + 1) / math.factorial(n + 1) / (1 - w_max) * 2 ** (32 * words)
        horner = F(0)
        for i in range(n, 0, -1):                # each step: the product and the division
            horner = horner * w_max / i + 2
        if w_max ** 2 > F(1, 2**half_bits):
            failures.append(f"seriesTerms takes w below 2^-{half_bits / 2}; with {squarings} "
                            f"squarings w reaches 2^{math.log2(w_max):.2f}")
        if rest >= 1:
            failures.append(f"{32 * words} bits: the series' rest after {n} terms is "
                            f"2^{math.log2(rest):.2f} ULP, not below 1")
        if horner > HORNER_ARGUED:
            failures.append(f"{32 * words} bits: Horner's rule errs by 2^{math.log2(horner):.3f} "
                            "ULP, above the argued 2^1.02")
    return failures


def composed(squarings, y_max):
    """The phases' relative error in ULP: exp t's, ln x's, and x^y's."""
    k_max = math.ceil(F(746) / LN2_BELOW)        # |t| < 746
    horner = HORNER_ARGUED                       # checked by series_failures
    exp_error = k_max + 2**squarings * (1 + horner + 1) + 2**squarings
    newton = exp_error + 3 + 1                   # three truncations and the dropped d^3/3
    e_max = 1074                                 # |e| for a double's binary exponent
    log_error = newton + e_max                   # e LN2: LN2 within 1 ULP
    ln_max = 745                                 # |ln x| for any double
    t_error = y_max * log_error + ln_max + 1     # y's truncation, the product's
    return exp_error, log_error, t_error + exp_error


def check(radius_bits, total):
    needed = 2 * total + ENDS                    # on a mantissa below 2
    if needed > 2**radius_bits:
        return [f"the radius 2^{radius_bits} ULP does not cover 2^{math.log2(needed):.3f} ULP"]
    return []


def stated_failures(phase, errors):
    """Each bound the code states (log2 of ULP) against the composed one."""
    failures = []
    for name, error in zip(("EXP", "LOG", "POW"), errors):
        constant_name = f"ACCURATE_{name}_BOUND_LOG2_ULP"
        stated = F(re.search(constant_name + r" = (\d+\.\d+);", phase).group(1))
        if math.log2(error) > stated:
            failures.append(f"{constant_name} = {float(stated)} is below the composed "
                            f"2^{math.log2(error):.3f}")
    return failures


def main():
    source = pathlib.Path(sys.argv[1])
    phase = (source / "src/pow/accurate_phase.h").read_text()
    squarings = integer(phase, r"SQUARINGS = (\d+);")
    radius_bits = integer(phase, r"RADIUS_BIT = Number::FRACTION_BITS - (\d+);")
    promise = (source / "src/pow/correctly_rounded_pow.h").read_text()
    y_max = F(re.search(r"PROMISED_Y_MAX = (\d+(?:\.\d+)?);", promise).group(1))
    exp_error, log_error, total = composed(squarings, y_max)
    failures = (series_failures(phase, squarings) + check(radius_bits, total)
                + stated_failures(phase, (exp_error, log_error, total)))
    if not failures:
        print(f"accurate phases: exp t within 2^{math.log2(exp_error):.2f} ULP, ln x within "
              f"2^{math.log2(log_error):.2f}, x^y for |y| <= {y_max} within "
              f"2^{math.log2(total):.3f}; twice that and the ends inside the radius 2^{radius_bits}")
    controls = []
    if negative_controls_asked():
        controls = [("a radius one bit smaller", check(radius_bits - 1, total)),
                    ("twice the exponent bound",
                     check(radius_bits, composed(squarings, 2 * y_max)[2])),
                    ("one squaring fewer", series_failures(phase, squarings - 1)),
                    ("stated bounds below the composed ones",
                     stated_failures(re.sub(r"(_BOUND_LOG2_ULP = )\d+\.\d+", r"\g<1>1.0", phase),
                                     (exp_error, log_error, total)))]
    return verdict(failures, controls)


if __name__ == "__main__":
    sys.exit(main())
