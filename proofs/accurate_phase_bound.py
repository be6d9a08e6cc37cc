# SPDX-License-Identifier: MIT
"""The correctly rounded pow's accurate phases (src/pow/accurate_phase.h): their error, in
units of the fixed point's last bit (ULP), composed in exact rational arithmetic term by term
as the header's analysis argues it, with the constants read from the code (the squarings,
the radius, the exponent bound the pow promises), and checked against the rounding test's
radius: the error on a mantissa below 2, with room for the rounding of the interval's ends,
must stay inside it. Negative control: a radius one bit smaller, or a larger exponent bound,
must fail.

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


def composed(squarings, y_max):
    """The phases' relative error in ULP: exp t's, ln x's, and x^y's."""
    k_max = math.ceil(F(746) / LN2_BELOW)        # |t| < 746
    horner = F(2) ** F(102, 100)                 # exp w's series: 2^1.02 ULP, as argued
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


def main():
    source = pathlib.Path(sys.argv[1])
    phase = (source / "src/pow/accurate_phase.h").read_text()
    squarings = integer(phase, r"SQUARINGS = (\d+);")
    radius_bits = integer(phase, r"RADIUS_BIT = Number::FRACTION_BITS - (\d+);")
    promise = (source / "src/pow/correctly_rounded_pow.h").read_text()
    y_max = F(re.search(r"PROMISED_Y_MAX = (\d+(?:\.\d+)?);", promise).group(1))
    exp_error, log_error, total = composed(squarings, y_max)
    failures = check(radius_bits, total)
    if not failures:
        print(f"accurate phases: exp t within 2^{math.log2(exp_error):.2f} ULP, ln x within "
              f"2^{math.log2(log_error):.2f}, x^y for |y| <= {y_max} within "
              f"2^{math.log2(total):.3f}; twice that and the ends inside the radius 2^{radius_bits}")
    controls = []
    if negative_controls_asked():
        controls = [("a radius one bit smaller", check(radius_bits - 1, total)),
                    ("twice the exponent bound",
                     check(radius_bits, composed(squarings, 2 * y_max)[2]))]
    return verdict(failures, controls)


if __name__ == "__main__":
    sys.exit(main())
