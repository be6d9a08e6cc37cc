# SPDX-License-Identifier: MIT
"""The fast pow's bound and margin (src/fast/fast_pow.h), composed in exact rational
arithmetic from the parts the other proofs establish, against the constants in the code:
FAST_POW_BOUND must cover the worst of its two domains, and FAST_POW_MARGIN the bound, the
allowance for the correctly rounded pow and the rounding of the margin's ends. Negative
control: a FAST_POW_BOUND or FAST_POW_MARGIN just below what it must cover must fail.

    fast_pow_bound.py SOURCE_DIR [--negative-controls]
"""
import math
import pathlib
import sys

import evaluation
import series
from exact import F, JUST_BELOW, ULP, constant, negative_controls_asked, up, verdict

LN2_ABOVE = F(float.fromhex("0x1.62e42fefa39efp-1")) + F(1, 2**53)
# ln 2 to 36 digits, and how far that may be from it
LN2_DECIMAL, LN2_DECIMAL_ERROR = F("0.693147180559945309417232121458176568"), F(1, 10**36)


def ln2_relative_error(ln2):
    """|LN2 - ln 2| / ln 2, bounded above, for the code's LN2."""
    return (abs(ln2 - LN2_DECIMAL) + LN2_DECIMAL_ERROR) / (LN2_DECIMAL - LN2_DECIMAL_ERROR)


def code_ln2_error(source):
    """The relative error of the LN2 the fast pow's reduction multiplies by."""
    return ln2_relative_error(constant((source / "src/fast/fast_pow.h").read_text(), "double LN2"))


def exp2_error(truncation, evaluation_bound, ln2_error):
    """Relative error of the fast 2^t for an exact t (fast_pow.h's analysis, term by term)."""
    q_max = up(-5.5) * F(101, 100)  # |expm1(g)| for |g| <= ln 2 / 32, with room
    # g = f LN2 rounded: LN2's own error and the rounding move g, and so expm1(g), by that
    # much relative; stepHi * q carries it into 2^t times |q|
    g_error = (ln2_error + ULP + ln2_error * ULP) * F(101, 100)
    return (truncation + (evaluation_bound + g_error) * q_max  # the series, then stepHi * q
            + ULP + F(1, 2**60) + F(1, 2**105))    # the last product and sum, the table


def proven_parts(source):
    """The worst series truncation (Sollya) and the evaluation bound (Gappa), or None."""
    inverse = evaluation.coefficients(source)
    truncations = [series.sollya_bound(case[2], case[3], case[4], case[6])
                   for case in series.series_coefficients(source)[:2]]
    if not all(evaluation.proven(evaluation.horner_script(inverse, *case[1:], evaluation.BOUND))[0]
               for case in evaluation.cases(source)):
        return None
    return max(up(t) for t in truncations), up(evaluation.BOUND)


def composed_bound(truncation, evaluation_bound, ln2_error):
    """Relative error of the fast pow over both domains."""
    ln2 = LN2_ABOVE
    exp2_part = exp2_error(truncation, evaluation_bound, ln2_error)
    worst = F(0)
    for t_max in (F(152, 10), F(40)):  # power curve: 1.9 * 8; toe segment: 5 * 8
        t_error = (2 * ULP + F(1, 2**106)) * t_max  # log2 tabled, times y, rounded
        worst = max(worst, ln2 * t_error + exp2_part + ln2 * t_error * exp2_part)
    return worst


def margin_needed(bound):
    """What FAST_POW_MARGIN must cover: tablePow, correctly rounded, within 2^-53; the fast
    pow within its bound; and the two ends p' (1 +- margin), each rounded by 2^-53."""
    return ULP + bound + F(1, 2**85) + ULP


def check(bound, margin, proven_bound):
    failures = []
    if proven_bound > bound:
        failures.append(f"FAST_POW_BOUND = 2^{math.log2(bound):.2f} is below the composed "
                        f"bound 2^{math.log2(proven_bound):.2f}")
    needed = margin_needed(bound)
    if margin < needed:
        failures.append(f"FAST_POW_MARGIN = 2^{math.log2(margin):.2f} does not cover "
                        f"2^{math.log2(needed):.2f}")
    return failures


def main():
    source = pathlib.Path(sys.argv[1])
    text = (source / "src/fast/fast_pow.h").read_text()
    bound = constant(text, "FAST_POW_BOUND")
    margin = constant(text, "TEVORLIN_FAST_POW_MARGIN")
    # The parts: each series' truncation (Sollya) and the evaluation's 2^-50 (Gappa).
    parts = proven_parts(source)
    if parts is None:
        print("FAILED: the evaluation's 2^-50 is not proven", file=sys.stderr)
        return 1
    failures = []
    proven_bound = composed_bound(*parts, code_ln2_error(source))
    failures += check(bound, margin, proven_bound)
    if not failures:
        print(f"fast pow: composed bound 2^{math.log2(proven_bound):.2f} within FAST_POW_BOUND "
              f"2^{math.log2(bound):.0f}; FAST_POW_MARGIN 2^{math.log2(margin):.0f} covers it")
    controls = []
    if negative_controls_asked():
        needed = margin_needed(bound)
        controls = [("FAST_POW_BOUND just below the composed bound",
                     check(proven_bound * JUST_BELOW, margin, proven_bound)),
                    ("FAST_POW_MARGIN just below what it must cover",
                     check(bound, needed * JUST_BELOW, proven_bound))]
    return verdict(failures, controls)


if __name__ == "__main__":
    sys.exit(main())
