# SPDX-License-Identifier: MIT
"""The fast pow's bound and margin (src/fast/fast_pow.h), composed in exact rational
arithmetic from the parts the other proofs establish, against the constants in the code:
FAST_POW_BOUND must cover the worst of its two domains at every width (each width's table,
series and reduction, fused or not), and FAST_POW_MARGIN the bound, the allowance for the
correctly rounded pow and the rounding of the margin's ends. The operations the composition
takes for each step are checked against fastExp2OfProduct's own (src/fast/fast_pow_lanes.h):
any other operation, order or constant there fails. Negative controls: a FAST_POW_BOUND or
FAST_POW_MARGIN just below what it must cover, and a reduction with one operation changed,
must fail.

    fast_pow_bound.py SOURCE_DIR [--negative-controls]
"""
import math
import pathlib
import re
import sys

import evaluation
import series
from exact import F, JUST_BELOW, ULP, constant, negative_controls_asked, up, verdict

LN2_ABOVE = F(float.fromhex("0x1.62e42fefa39efp-1")) + F(1, 2**53)


def ln2_relative_error(ln2):
    """|LN2 - ln 2| / ln 2, bounded above, for the code's LN2."""
    return (abs(ln2 - LN2_DECIMAL) + LN2_DECIMAL_ERROR) / (LN2_DECIMAL - LN2_DECIMAL_ERROR)


def exp2_error(truncation, evaluation_bound):
    """Relative error of the fast 2^t for an exact t (fast_pow.h's analysis, term by term)."""
    q_max = up(-5.5) * F(101, 100)  # |2^f - 1| for |f| <= 1/32, with room
    # q = 2^f - 1 by the series in f (f exact), off by its truncation and its evaluation's
    # 2^-50 |q|: relative to 1 + q >= 1 - q_max. Then step = 2^(j/N) rounded; step * q + step,
    # fused (one rounding) or not (the product's, of at most q_max relative, and the sum's);
    # and what these first-order terms leave out, far below 2^-100.
    return ((truncation + evaluation_bound * q_max) / (1 - q_max)
            + ULP + ULP + ULP * q_max + F(1, 2**100))


# fastExp2OfProduct's operations, in order, as the analysis below takes them (whitespace and
# comments aside): the reduction (product, shifted, rounded, f), whose error is
# reduction_error's; the series by Horner's rule (evaluation.py's Gappa scripts); the table
# step, the last multiply-add and the scaling, exp2_error's last terms.
ANALYSED_STEPS = [
    "const Doubles shifter = V::held(V::set(0x1.8p52 / (1 << BITS)))",
    "const Doubles product = V::mul(y, l)",
    "const Doubles shifted = V::add(product, shifter)",
    "const Doubles rounded = V::sub(shifted, shifter)",
    "const Doubles f = V::sub(product, rounded)",
    "Doubles q = V::held(V::set(EXP2M1_SERIES[DEGREE]))",
    "for (int k = DEGREE - 1; k >= 1; --k) { q = V::mulAdd(f, q, V::held(V::set(EXP2M1_SERIES[k])))",
    "} q = V::mul(f, q)",
    "const Doubles step = V::exp2Step(shifted)",
    "const Doubles mantissa = V::mulAdd(step, q, step)",
    "return V::scaleByTableSteps(mantissa, shifted, rounded)",
]


def code_steps(text):
    """The statements of fastExp2OfProduct in `text` that run a vocabulary operation, comments
    dropped and whitespace collapsed."""
    begin = text.index("fastExp2OfProduct(typename V::Doubles y")
    body = text[text.index("{", begin):text.index("\n}\n", begin)]
    body = " ".join(re.sub(r"//[^\n]*", "", body).split())
    steps, depth, current = [], 0, ""
    for character in body:  # split at the semicolons outside parentheses
        depth += {"(": 1, ")": -1}.get(character, 0)
        if character == ";" and depth == 0:
            steps.append(current.strip())
            current = ""
        else:
            current += character
    return [step for step in steps if re.search(r"V::[a-z]", step)]


def steps_check(text):
    """Failures where the code's operations are not the analysed ones."""
    found = code_steps(text)
    if found == ANALYSED_STEPS:
        return []
    differing = [f"{code!r} (analysed: {analysed!r})"
                 for code, analysed in zip(found + [None] * len(ANALYSED_STEPS),
                                           ANALYSED_STEPS + [None] * len(found))
                 if code != analysed][:3]
    return ["fastExp2OfProduct runs operations the analysis does not cover: " +
            "; ".join(differing)]


def truncations(source):
    """Each table's series truncation, certified by Sollya: {N: bound}."""
    return {entries: up(series.sollya_bound(case[2], case[3], case[4], case[6]))
            for (_, entries, _), case in zip(series.fast_pow_series(source),
                                             series.series_coefficients(source))}


def proven_parts(source, entries=None):
    """The series truncation (Sollya) of the table of `entries` (of the worst table if None)
    and the evaluation bound (Gappa), or None."""
    inverse = evaluation.coefficients(source)
    if not all(evaluation.proven(evaluation.horner_script(inverse, *case[1:], evaluation.BOUND))[0]
               for case in evaluation.cases(source)):
        return None
    by_table = truncations(source)
    truncation = by_table[entries] if entries else max(by_table.values())
    return truncation, up(evaluation.BOUND)


def reduction_error(t_max):
    """|error of the reduced t| for |t| <= t_max: log2(x) tabled within 2^-53 relative, times
    y rounded once; then n / N subtracted exactly (Sterbenz)."""
    return (2 * ULP + ULP * ULP) * t_max


# The widths' tables and series: (name, N), as evaluation.cases lists them (each fused or not
# there; the reduction is unfused at every width).
WIDTHS = [("scalar, SSE2, AVX2 (with FMA or not), NEON and WebAssembly", 256), ("AVX-512", 16)]


def composed_bound(by_table, evaluation_bound):
    """Relative error of the fast pow over both domains, at the worst width."""
    ln2 = LN2_ABOVE
    worst = F(0)
    for _, entries in WIDTHS:
        exp2_part = exp2_error(by_table[entries], evaluation_bound)
        for t_max in (F(152, 10), F(40)):  # power curve: 1.9 * 8; toe segment: 5 * 8
            t_error = reduction_error(t_max)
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
    lanes = (source / "src/fast/fast_pow_lanes.h").read_text()
    bound = constant(text, "FAST_POW_BOUND")
    margin = constant(text, "TEVORLIN_FAST_POW_MARGIN")
    # The parts: each series' truncation (Sollya) and the evaluation's 2^-50 (Gappa).
    parts = proven_parts(source)
    if parts is None:
        print("FAILED: the evaluation's 2^-50 is not proven", file=sys.stderr)
        return 1
    failures = steps_check(lanes)
    proven_bound = composed_bound(truncations(source), parts[1])
    failures += check(bound, margin, proven_bound)
    if not failures:
        print(f"fast pow: composed bound 2^{math.log2(proven_bound):.2f} within FAST_POW_BOUND "
              f"2^{math.log2(bound):.0f} at every width; FAST_POW_MARGIN "
              f"2^{math.log2(margin):.0f} covers it")
    controls = []
    if negative_controls_asked():
        needed = margin_needed(bound)
        fused = lanes.replace("V::add(product, shifter)", "V::mulAdd(y, l, shifter)")
        controls = [("FAST_POW_BOUND just below the composed bound",
                     check(proven_bound * JUST_BELOW, margin, proven_bound)),
                    ("FAST_POW_MARGIN just below what it must cover",
                     check(bound, needed * JUST_BELOW, proven_bound)),
                    ("the reduction's addition fused", steps_check(fused))]
    return verdict(failures, controls)


if __name__ == "__main__":
    sys.exit(main())
