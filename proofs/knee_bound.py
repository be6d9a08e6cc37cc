# SPDX-License-Identifier: MIT
"""The knee's fast path (src/fast/fast_knee_solver.cpp): kneeLog2's error, fastKneePower's and
the fast A's, and their product's, composed in exact rational arithmetic from the series'
errors (Sollya), the evaluations' (Gappa) and the other terms its comments argue; then the
constants of the proof's bound E in src/plain/knee_residual.h (2E = 2^-39 T1 + 2^-49 (...))
checked against them: the power-and-A allowance must cover the fast product and tablePow's
error, the rounding allowance the residual's seven roundings, term by term; and E's terms read
from the code must be the ones accounted for. Negative control: either constant just below
what it must cover, or E without T2, must fail.

    knee_bound.py SOURCE_DIR [--negative-controls]
"""
import math
import pathlib
import re
import sys

import evaluation
import fast_pow_bound
import series
from exact import F, JUST_BELOW, ULP, negative_controls_asked, up, verdict


def knee_log2_error(source):
    """kneeLog2's absolute error at the knee's positions, or None if a part is not proven."""
    knee = [case for case in series.series_coefficients(source) if case[0].startswith("the knee")][0]
    truncation = up(series.sollya_bound(knee[2], knee[3], knee[4], knee[6]))
    if not evaluation.proven(evaluation.knee_script(source, "25b-64"))[0]:
        return None
    log1p = truncation + F(25, 2**64) + up(-60)   # the series, its evaluation, u's error
    ln2_below = F(float.fromhex("0x1.62e42fefa39efp-1"))  # the double below ln 2
    return (log1p / ln2_below * (1 + ULP) + ULP / 2    # over ln 2, rounded
            + up(-54) + up(-54)                        # log2(j/256) tabled, and its + 1
            + 2 * up(-49))                             # the last two sums, |k| <= 17


def composed(source):
    parts = fast_pow_bound.proven_parts(source, 256)  # the one-lane fast exp2's table
    log2_error = knee_log2_error(source)
    if parts is None or log2_error is None:
        return None
    exp2 = fast_pow_bound.exp2_error(*parts)
    t_error = 4 * log2_error + up(-47)                  # |e| <= 4; t = e log2 m, |t| <= 68
    power = fast_pow_bound.LN2_ABOVE * t_error * (1 + t_error) + exp2 * (1 + t_error)
    a_error = exp2                                      # 2^(8 gamma), 8 gamma exact
    product = power + a_error + power * a_error
    return log2_error, power, a_error, product


# The terms E is made of, as boundedFrom computes them: what check() accounts for, each once.
TERMS = {"t1": "(power * scale) / gamma", "t2": "-(exponent * m) / gamma"}
ROUNDED_TERMS = ["t1", "t2", "absoluteValue(peakValue)", "1.0"]


def bounded_from(source):
    return " ".join(series.statement(source / "src/plain/knee_residual.h",
                                     "BoundedResidual boundedFrom(", "}").split())


def constants(text):
    """The two constants of twiceError in boundedFrom's `text`: (power-and-A, roundings), or
    a failure if its terms are not the ones check() covers."""
    for name, value in TERMS.items():
        if f"const double {name} = {value};" not in text:
            return None, f"boundedFrom's {name} is not {value}"
    form = re.search(r"return \{ofPower\(power, m\), 0x1p-(\d+) \* t1 \+ 0x1p-(\d+) \* \((.*)\)$",
                     text)
    if not form:
        return None, "boundedFrom's 2E is not 2^-a T1 + 2^-b (...)"
    terms = [term.strip() for term in form.group(3).split(" + ")]
    if terms != ROUNDED_TERMS:
        return None, f"boundedFrom's 2E rounding term sums {terms}, not {ROUNDED_TERMS}"
    return (F(1, 2 ** int(form.group(1))), F(1, 2 ** int(form.group(2)))), None


def check(allowance, roundings, product):
    failures = []
    # E's first term allows the power times A 2^-40 of m^e A: the fast product, or tablePow's
    # pair (2^-53 each, and their product's rounding).
    needed = max(product, 3 * ULP + ULP * ULP)
    if allowance / 2 < needed:
        failures.append(f"E's 2^{math.log2(allowance / 2):.1f} T1 does not cover the power "
                        f"and A, 2^{math.log2(needed):.2f}")
    # r = ((P A) / gamma - (e m) / gamma - peakValue) + 0.5 rounds seven times: T1 and T2 pass
    # five roundings each, peakValue two and 0.5 one. E is itself computed from the rounded
    # T1 and T2 (two roundings off each) in a few more: its constants must cover the exact
    # coefficients times (1 + u)^8.
    u = ULP
    coefficients = {
        "T1": (1 + allowance / 2) * (1 + u) ** 5 - 1 - allowance / 2,
        "T2": (1 + u) ** 5 - 1,
        "peakValue": (1 + u) ** 2 - 1,
        "0.5": u / 2,
    }
    for name, coefficient in coefficients.items():
        if roundings / 2 < coefficient * (1 + u) ** 8:
            failures.append(f"E's 2^{math.log2(roundings / 2):.2f} does not cover {name}'s "
                            f"roundings, 2^{math.log2(coefficient):.2f}")
    return failures


def main():
    source = pathlib.Path(sys.argv[1])
    result = composed(source)
    if result is None:
        print("FAILED: a part of the knee's bounds is not proven", file=sys.stderr)
        return 1
    log2_error, power, a_error, product = result
    found, failure = constants(bounded_from(source))
    if failure:
        print("FAILED:", failure, file=sys.stderr)
        return 1
    allowance, roundings = found
    failures = check(allowance, roundings, product)
    stated = (("kneeLog2", log2_error, -47.8), ("fastKneePower", power, -45.6),
              ("the fast A", a_error, -51), ("their product", product, -45.5))
    for name, value, exponent in stated:
        if value > up(exponent):
            failures.append(f"{name}: 2^{math.log2(value):.2f}, above the stated 2^{exponent}")
    if not failures:
        print("knee: " + ", ".join(f"{name} within 2^{math.log2(value):.2f}"
                                   for name, value, _ in stated) +
              "; E's constants cover them")
    controls = []
    if negative_controls_asked():
        needed = max(product, 3 * ULP + ULP * ULP)
        controls = [("E's power allowance just below what it covers",
                     check(2 * needed * JUST_BELOW, roundings, product)),
                    ("E's rounding allowance just below T2's five roundings",
                     check(allowance, 2 * ((1 + ULP) ** 5 - 1) * JUST_BELOW, product))]
        dropped = constants(bounded_from(source).replace(" t2 +", ""))[1]
        controls.append(("E without T2", [dropped] if dropped else []))
    return verdict(failures, controls)


if __name__ == "__main__":
    sys.exit(main())
