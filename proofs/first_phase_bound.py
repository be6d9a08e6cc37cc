# SPDX-License-Identifier: MIT
"""The correctly rounded pow's first phase (src/pow/first_phase.h): its bounds composed in
exact rational arithmetic from the series' errors that Sollya certifies (series.py) and the
other terms its analysis argues, against the constants in the code: LOG_BOUND must cover ln
x's error, and FIRST_PHASE_RADIUS the phase's error on exp t plus the rounding of the
interval's ends. Negative control: either constant just below what it must cover must fail.

    first_phase_bound.py SOURCE_DIR [--negative-controls]
"""
import math
import pathlib
import sys

import series
from exact import JUST_BELOW, constant, negative_controls_asked, up, verdict


def composed(source, log_bound):
    """ln x's absolute error and exp t's relative error (taking ln x within LOG_BOUND), term
    by term as the comment argues them, with each series' truncation from Sollya."""
    by_name = {case[0]: case for case in series.series_coefficients(source)}
    truncation = {name: up(series.sollya_bound(case[2], case[3], case[4], case[6]))
                  for name, case in by_name.items() if name.startswith("pow's first phase")}
    log_error = (truncation["pow's first phase: log1p"]  # the series, its coefficients included
                 + up(-80)      # the dropped rt terms
                 + up(-79)      # rd^3 P in double (evaluation.py proves it)
                 + up(-87.8)    # e ln 2 from LN2_HI + LN2_LO
                 + up(-80))     # the small terms' sums
    y_max = 5
    t_error = y_max * log_bound + up(-79)  # y lo rounded; th + tr exact
    exp_error = (t_error                   # a t error d is a relative error of about d
                 + up(-77)                 # the reduction v = t - k ln 2/256
                 + truncation["pow's first phase: exp"]
                 + up(-78)                 # the dropped vl terms
                 + up(-81)                 # R and its product (2^-82, evaluation.py), the
                                           # small terms' sum
                 + up(-77.5))              # the table's step times exp v
    # exp(d) - 1 for the t error, beyond d itself: below d^2
    exp_error += t_error * t_error
    return log_error, exp_error


def check(log_bound, radius, log_error, exp_error):
    failures = []
    if log_bound < log_error:
        failures.append(f"LOG_BOUND 2^{math.log2(log_bound):.2f} is below ln x's error "
                        f"2^{math.log2(log_error):.2f}")
    ends = 2 * up(-77.9)  # pl +- ph * radius, |pl| <= 2^-24.9 |ph|, each rounded
    if radius < exp_error + ends:
        failures.append(f"FIRST_PHASE_RADIUS 2^{math.log2(radius):.2f} is below the phase's "
                        f"error and the ends' rounding, 2^{math.log2(exp_error + ends):.2f}")
    return failures


def main():
    source = pathlib.Path(sys.argv[1])
    text = (source / "src/pow/first_phase.h").read_text()
    log_bound, radius = constant(text, "LOG_BOUND"), constant(text, "FIRST_PHASE_RADIUS")
    log_error, exp_error = composed(source, log_bound)
    failures = check(log_bound, radius, log_error, exp_error)
    if not failures:
        print(f"first phase: ln x within 2^{math.log2(log_error):.2f} (LOG_BOUND "
              f"2^{math.log2(log_bound):.0f}), exp t within 2^{math.log2(exp_error):.2f} "
              f"relative (FIRST_PHASE_RADIUS 2^{math.log2(radius):.0f} covers it)")
    controls = []
    if negative_controls_asked():
        ends = 2 * up(-77.9)
        controls = [("LOG_BOUND just below ln x's error",
                     check(log_error * JUST_BELOW, radius, log_error, exp_error)),
                    ("FIRST_PHASE_RADIUS just below what it must cover",
                     check(log_bound, (exp_error + ends) * JUST_BELOW, log_error, exp_error))]
    return verdict(failures, controls)


if __name__ == "__main__":
    sys.exit(main())
