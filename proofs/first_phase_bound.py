# SPDX-License-Identifier: MIT
"""The correctly rounded pow's first phase (src/pow/first_phase.h): its bounds composed in
exact rational arithmetic from the series' errors that Sollya certifies (series.py), the
roundings Gappa proves (evaluation.py, first_phase_steps.py) and the few terms argued beside
them, against the constants in the code: LOG_BOUND must cover ln x's error, and for each range
of |y| the code gives the rounding test a radius for (read from its choice of radius and its
test of y), the stated bound must cover the phase's error on exp t there, the radius that error
plus the rounding of the interval's ends, and v must stay within the interval the exp series'
proofs take; each phase's scale test must accept only the k the proofs take (K_MAX). Negative control: any of them just below what it must cover must fail.

    first_phase_bound.py SOURCE_DIR [--negative-controls]
"""
import math
import pathlib
import re
import sys

import series
from exact import F, JUST_BELOW, constant, negative_controls_asked, number, up, verdict
from first_phase_steps import K_MAX, R_MAX, STEP_BOUNDS

# Each range of |y|: its limit, radius and stated bound, and the reduction's rest Gappa proves
# for it (first_phase_steps.py).
RANGES = (("FIRST_PHASE_Y_MAX", "FIRST_PHASE_RADIUS", "FIRST_PHASE_BOUND", "reduction rest"),
          ("FIRST_PHASE_WIDE_Y_MAX", "FIRST_PHASE_WIDE_RADIUS", "FIRST_PHASE_WIDE_BOUND",
           "wide reduction rest"))
LN2_ABOVE = F(693147181, 10**9)


def code_ranges(first, dispatch):
    """Whether the code takes RANGES' radii for RANGES' limits: firstPhaseRadius gives the
    first radius up to the first limit and the second beyond it, and the pow's test of y sends
    every |y| past the second limit on. The failures, if not."""
    choice = re.search(r"double firstPhaseRadius\(double yAbs\) \{\s*return ([^;]*);", first)
    guard = re.search(r"if \(!\(yAbs <= (\w+)\)\) \{\s*return slowPow", dispatch)
    expected = f"yAbs <= {RANGES[0][0]} ? {RANGES[0][1]} : {RANGES[1][1]}"
    failures = []
    if not choice or " ".join(choice.group(1).split()) != expected:
        failures.append(f"firstPhaseRadius does not return {expected}")
    if not guard or guard.group(1) != RANGES[1][0]:
        failures.append(f"powWithPhase does not send |y| > {RANGES[1][0]} to slowPow")
    return failures


SCALE_TEST = re.compile(r"power\.scale >= (-\d+) &&\s*power\.scale <= (\d+)")


def scale_tests(name, text):
    """Whether the phase's result counts only for k within K_MAX, the proofs' range of k: its
    scale test accepts k >> 8 in [low, high] alone. The failures, if not."""
    tests = SCALE_TEST.findall(text)
    if not tests:
        return [f"{name}: no scale test found"]
    return [f"{name}: its scale test accepts |k| up to {max(-256 * int(low), 256 * int(high) + 255)}"
            f", beyond K_MAX {K_MAX}" for low, high in tests
            if max(-256 * int(low), 256 * int(high) + 255) > K_MAX]


def v_bound(y_max, reduction_rest):
    """|vh| for |y| <= y_max: k is the integer nearest y early 256/ln 2, with early within
    R_MAX^2/2 of hi before hi's rounding; th is y hi rounded; v adds y lo and the rest's
    rounding, and the step's own error times k; vh is v rounded."""
    r_max = F(R_MAX)
    return (LN2_ABOVE / 512      # k nearest
            + up(-41)            # k's two roundings and ENTRIES_OVER_LN2's, |k| < 2^18.1
            + y_max * (r_max**2 / 2 + up(-44)) + up(-44)  # y (hi - early), th's rounding
            + y_max * up(STEP_BOUNDS["log lo"]) + up(reduction_rest) + K_MAX * up(-97)
            ) * (1 + up(-52))


def composed(source, log_bound, y_max, reduction_rest):
    """ln x's absolute error and exp t's relative error for |y| <= y_max (taking ln x within
    LOG_BOUND), term by term: each series' truncation from Sollya, the series' evaluations and
    the sums of small terms from Gappa (evaluation.py, first_phase_steps.py), the rest as
    argued."""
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
    vh_max, vl_max = F(series.FIRST_PHASE_V_MAX), up(-44) + up(-63)  # vl: v's rest + th's
    exp_v_min = F(998, 1000)       # exp v >= e^-0.00139: absolute errors on it, as relative
    exp_error = (t_error           # a t error d is a relative error of about d
                 + step[reduction_rest] + K_MAX * up(-97)  # and LN2_STEP's own error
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


def check(log_bound, radius, log_error, exp_error, stated=None, v_max=0, names=RANGES[0]):
    failures = []
    if stated is not None and stated < exp_error:
        failures.append(f"{names[2]} 2^{math.log2(stated):.2f} is below the phase's "
                        f"error 2^{math.log2(exp_error):.2f}")
    if log_bound < log_error:
        failures.append(f"LOG_BOUND 2^{math.log2(log_bound):.2f} is below ln x's error "
                        f"2^{math.log2(log_error):.2f}")
    ends = ROUNDED_ENDS
    if radius < exp_error + ends:
        failures.append(f"{names[1]} 2^{math.log2(radius):.2f} is below the phase's "
                        f"error and the ends' rounding, 2^{math.log2(exp_error + ends):.2f}")
    if v_max > F(series.FIRST_PHASE_V_MAX):
        failures.append(f"|v| reaches {float(v_max):.6f} for |y| <= {names[0]}, beyond the "
                        f"exp series' {series.FIRST_PHASE_V_MAX}")
    return failures


def main():
    source = pathlib.Path(sys.argv[1])
    text = (source / "src/pow/first_phase.h").read_text()
    dispatch = (source / "src/pow/correctly_rounded_pow.cpp").read_text()
    fused = (source / "src/pow/first_phase_fused.cpp").read_text()
    log_bound = constant(text, "LOG_BOUND")
    failures = (code_ranges(text, dispatch) + scale_tests("the first phase", dispatch)
                + scale_tests("the fused phase", fused))
    controls = []
    for names in RANGES:
        limit, radius_name, bound_name, reduction_rest = names
        y_max, radius = number(text, limit), constant(text, radius_name)
        stated = constant(text, bound_name)
        log_error, exp_error = composed(source, log_bound, y_max, reduction_rest)
        v_max = v_bound(y_max, STEP_BOUNDS[reduction_rest])
        found = check(log_bound, radius, log_error, exp_error, stated, v_max, names)
        failures += found
        if not found:
            print(f"first phase: ln x within 2^{math.log2(log_error):.2f} (LOG_BOUND "
                  f"2^{math.log2(log_bound):.0f}), exp t within 2^{math.log2(exp_error):.2f} "
                  f"relative for |y| <= {y_max} ({bound_name} 2^{math.log2(stated):.2f}; "
                  f"{radius_name} 2^{math.log2(radius):.0f} covers it; |v| <= "
                  f"2^{math.log2(v_max):.3f})")
        if negative_controls_asked():
            ends = ROUNDED_ENDS
            controls += [
                (f"{radius_name} just below what it must cover",
                 check(log_bound, (exp_error + ends) * JUST_BELOW, log_error, exp_error,
                       names=names)),
                (f"{bound_name} just below the phase's error",
                 check(log_bound, radius, log_error, exp_error, exp_error * JUST_BELOW,
                       names=names)),
                (f"{limit} just past what v's interval allows",
                 check(log_bound, radius, log_error, exp_error,
                       v_max=F(series.FIRST_PHASE_V_MAX) / JUST_BELOW, names=names))]
    if negative_controls_asked():
        controls += [("LOG_BOUND just below ln x's error",
                      check(log_error * JUST_BELOW, 1, log_error, 0)),
                     ("the radii chosen the other way round",
                      code_ranges(text.replace("? FIRST_PHASE_RADIUS : FIRST_PHASE_WIDE_RADIUS",
                                               "? FIRST_PHASE_WIDE_RADIUS : FIRST_PHASE_RADIUS"),
                                  dispatch)),
                     ("the pow's test of y at FIRST_PHASE_Y_MAX",
                      code_ranges(text, dispatch.replace("yAbs <= FIRST_PHASE_WIDE_Y_MAX",
                                                         "yAbs <= PROMISED_Y_MAX"))),
                     ("a scale test that accepts k >> 8 up to 1024",
                      scale_tests("the first phase", dispatch.replace("power.scale <= 1022",
                                                                      "power.scale <= 1024")))]
    return verdict(failures, controls)


if __name__ == "__main__":
    sys.exit(main())
