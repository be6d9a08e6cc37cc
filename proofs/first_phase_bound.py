# SPDX-License-Identifier: MIT
"""The correctly rounded pow's first phase (src/pow/first_phase.h): its bounds composed in
exact rational arithmetic from the series' errors that Sollya certifies (series.py), the
roundings Gappa proves (evaluation.py, first_phase_steps.py) and the few terms argued beside
them, for |y| up to the code's FIRST_PHASE_Y_MAX, against the constants in the code:
LOG_BOUND must cover ln x's error, FIRST_PHASE_BOUND the phase's error on exp t, and
FIRST_PHASE_RADIUS that error plus the rounding of the interval's ends. Negative control:
any of them just below what it must cover must fail.

    first_phase_bound.py SOURCE_DIR [--negative-controls]
"""
import math
import pathlib
import sys

import series
from exact import F, JUST_BELOW, constant, negative_controls_asked, number, up, verdict
from first_phase_steps import K_MAX, STEP_BOUNDS


def composed(source, log_bound, y_max):
    """ln x's absolute error and exp t's relative error (taking ln x within LOG_BOUND), term
    by term: each series' truncation from Sollya, the series' evaluations and the sums of
    small terms from Gappa (evaluation.py, first_phase_steps.py), the rest as argued."""
    by_name = {case[0]: case for case in series.series_coefficients(source)}
    truncation = {name: up(series.sollya_bound(case[2], case[3], case[4], case[6]))
                  for name, case in by_name.items() if name.startswith("pow's first phase")}
    step = {name: up(exponent) for name, exponent in STEP_BOUNDS.items()}
    log_error = (truncation["pow's first phase: log1p"]  # the series, its coefficients included
                 + up(-80)      # rd for r in the cubic terms: r^2 |rt| <= 2^-18 2^-62
                 + up(-79)      # rd^3 P in double (evaluation.py)
                 + up(-87.8)    # e ln 2 from LN2_HI + LN2_LO
                 + up(-97)      # -ln c tabled, lo the double nearest the rest (2^-43 at most)
                 + step["log small terms"])
    t_error = y_max * log_bound    # th + tr exact; y lo is the reduction's
    vh_max, vl_max = up(-9.5), up(-44) + up(-63)  # vl = v's rest + th's, |th| < 746
    exp_v_min = F(998, 1000)       # exp v >= e^-2^-9.5: absolute errors on it, as relative
    exp_error = (t_error           # a t error d is a relative error of about d
                 + step["reduction rest"] + K_MAX * up(-97)  # and LN2_STEP's own error
                 + truncation["pow's first phase: exp"]
                 + up(-105)        # 2^(j/256) tabled as hi + lo
                 + vl_max * vh_max**3 / 6 * F(101, 100) + vl_max**2  # the dropped vl terms
                 + (up(-82)        # vh^3 R in double (evaluation.py)
                    + step["exp small terms"] + step["product"]) / exp_v_min)
    # exp(d) - 1 for the t error, beyond d itself: below d^2
    exp_error += t_error * t_error
    return log_error, exp_error


# pl +- ph * radius, each rounded: |pl| < 2^-23 (first_phase_steps.py) and ph >= 0.998, so
# each end moves by at most 2^-77 / 0.998 relative to ph.
ROUNDED_ENDS = 2 * F(1, 2**77) / F(998, 1000)
assert STEP_BOUNDS["product lo"] <= -23


def check(log_bound, radius, log_error, exp_error, stated=None):
    failures = []
    if stated is not None and stated < exp_error:
        failures.append(f"FIRST_PHASE_BOUND 2^{math.log2(stated):.2f} is below the phase's "
                        f"error 2^{math.log2(exp_error):.2f}")
    if log_bound < log_error:
        failures.append(f"LOG_BOUND 2^{math.log2(log_bound):.2f} is below ln x's error "
                        f"2^{math.log2(log_error):.2f}")
    ends = ROUNDED_ENDS
    if radius < exp_error + ends:
        failures.append(f"FIRST_PHASE_RADIUS 2^{math.log2(radius):.2f} is below the phase's "
                        f"error and the ends' rounding, 2^{math.log2(exp_error + ends):.2f}")
    return failures


def main():
    source = pathlib.Path(sys.argv[1])
    text = (source / "src/pow/first_phase.h").read_text()
    log_bound, radius = constant(text, "LOG_BOUND"), constant(text, "FIRST_PHASE_RADIUS")
    stated, y_max = constant(text, "FIRST_PHASE_BOUND"), number(text, "FIRST_PHASE_Y_MAX")
    log_error, exp_error = composed(source, log_bound, y_max)
    failures = check(log_bound, radius, log_error, exp_error, stated)
    if not failures:
        print(f"first phase: ln x within 2^{math.log2(log_error):.2f} (LOG_BOUND "
              f"2^{math.log2(log_bound):.0f}), exp t within 2^{math.log2(exp_error):.2f} "
              f"relative for |y| <= {y_max} (FIRST_PHASE_BOUND 2^{math.log2(stated):.2f}; "
              f"FIRST_PHASE_RADIUS 2^{math.log2(radius):.0f} covers it)")
    controls = []
    if negative_controls_asked():
        ends = ROUNDED_ENDS
        controls = [("LOG_BOUND just below ln x's error",
                     check(log_error * JUST_BELOW, radius, log_error, exp_error)),
                    ("FIRST_PHASE_RADIUS just below what it must cover",
                     check(log_bound, (exp_error + ends) * JUST_BELOW, log_error, exp_error)),
                    ("FIRST_PHASE_BOUND just below the phase's error",
                     check(log_bound, radius, log_error, exp_error, exp_error * JUST_BELOW))]
    return verdict(failures, controls)


if __name__ == "__main__":
    sys.exit(main())
