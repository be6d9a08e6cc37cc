# SPDX-License-Identifier: MIT
"""The rounding errors of the fast series' evaluations, proven by Gappa in the order the code
runs them, each multiply and add rounded to nearest double (one rounding for a fused
multiply-add), against the same polynomial in exact arithmetic, with the coefficients read
from the code:
- the fast pow's 2^f - 1 by Horner's rule in f (src/fast/fast_pow_lanes.h) at each width: within
  2^-50 relative, as src/fast/fast_pow.h takes it;
- the knee's log1p(u) by Estrin's scheme (src/fast/fast_knee_solver.cpp): within 25 * 2^-64
  (2^-59.35) absolutely, as kneeLog2's analysis takes it;
- the correctly rounded pow's first phase (src/pow/first_phase.h): its log1p series' cubic
  part within 2^-79 and its exp series' within 2^-82, absolutely, as its analysis takes them.
Negative controls: a bound that so many roundings cannot meet must not be provable.

    evaluation.py SOURCE_DIR [--negative-controls]
"""
import math
import pathlib
import re
import subprocess
import sys

import code_expression as code
import series
from exact import negative_controls_asked, verdict

BOUND = -50  # fast_pow.h: "Horner's rule keeps q = expm1(g) within 2^-50 |q|"


def coefficients(source):
    lanes = source / "src/fast/fast_pow_lanes.h"
    text = series.statement(lanes, "EXP2M1_SERIES[] = {", "}")
    return [series.literal(t) for t in re.findall(series.NUMBER, text)]


def horner_script(inverse, degree, fused, low, high, bound):
    """Gappa's script: q = f (c1 + f (c2 + ... )) as the code evaluates it, f in [low, high]."""
    rounded = "rnd(rnd(f * {t}) + {c})" if not fused else "rnd(f * {t} + {c})"
    lines = ["@rnd = float<ieee_64, ne>;", "f = rnd(f_);"]
    previous, exact = inverse[degree].hex(), inverse[degree].hex()
    for k in range(degree - 1, 0, -1):
        lines.append(f"t{k} = {rounded.format(t=previous, c=inverse[k].hex())};")
        lines.append(f"T{k} = f * {exact} + {inverse[k].hex()};")
        previous, exact = f"t{k}", f"T{k}"
    lines += ["q = rnd(f * t1);", "Q = f * T1;",
              f"{{ f in [{low}, {high}] -> |(q - Q) / Q| <= 1b{bound} }}"]
    return "\n".join(lines) + "\n"


def cases(source):
    """Each width's evaluation, with the degree the code gives its table, on either side of 0
    (|f| <= 1/2N, f exact): the interval ends are decimals just outside."""
    degrees = {entries: degree for _, entries, degree in series.fast_pow_series(source)}
    for name, entries, fused in (("scalar, SSE2 and AVX2 (N = 256)", 256, False),
                                 ("AVX2 with FMA (N = 256), fused", 256, True),
                                 ("AVX-512 (N = 16), fused", 16, True)):
        half_width = f"{math.ceil(1 / (2 * entries) * 1.001 * 1e5) / 1e5:.5f}"
        for low, high in (("1b-1000", half_width), (f"-{half_width}", "-1b-1000")):
            yield (f"{name}, degree {degrees[entries]}, f in [{low}, {high}]",
                   degrees[entries], fused, low, high)


def knee_script(source, bound):
    """Gappa's script for kneeLog2's log1p(u) = u ((c1 - c2 u) + u^2 ((c3 - c4 u) + u^2 (c5 -
    c6 u))), |u| <= 2^-8, absolutely."""
    knee = source / "src/fast/fast_knee_solver.cpp"
    c = [series.literal(t).hex()
         for t in re.findall(series.NUMBER, series.statement(knee, "const double log1p ="))]
    text = knee.read_text()
    names = {"u": "u", "u2": "u2"}  # the rounded evaluation as the code writes it
    return "\n".join([
        "@rnd = float<ieee_64, ne>;", "u = rnd(u_);",
        f"u2 = {code.gappa(code.assigned(text, 'u2'), names)[0]};",
        f"r = {code.gappa(code.assigned(text, 'log1p'), names)[0]};",
        f"R = u * (({c[0]} - {c[1]} * u) + (u * u) * (({c[2]} - {c[3]} * u) + (u * u) * "
        f"({c[4]} - {c[5]} * u)));",
        f"{{ u in [-0.00390625, 0.00390625] -> |r - R| <= {bound} }}"]) + "\n"


def first_phase_scripts(source):
    """Gappa's scripts for the first phase's two series in double (src/pow/first_phase.h), as
    (name, script, bound): rd^3 P(rd) for ln x, |rd| <= 2^-8.99 (stated: below 2^-79), and
    vh^3 R(vh) for exp, |vh| <= 2^-9.49 (stated, with the small terms' sum: below 2^-81)."""
    first = source / "src/pow/first_phase.h"
    log = [series.literal(t).hex() for t in re.findall(
        series.NUMBER, series.statement(first, "const double series = (0x1.5555555555555p-2"))]
    exp = [series.literal(t).hex() for t in re.findall(
        series.NUMBER, series.statement(first, "const double series = (0x1.5555555555555p-3"))]
    # The rounded evaluations as the code writes them; the exact series as the analysis does.
    text = first.read_text()
    log_code, exp_code = text[text.index("firstPhaseLog("):], text[text.index("firstPhaseExp("):]
    log_names = {"rd": "r", "square": "square", "cube": "cube", "series": "p"}
    log_script = "\n".join([
        "@rnd = float<ieee_64, ne>;", "r = rnd(r_);",
        f"square = {code.gappa(code.assigned(log_code, 'square'), log_names)[0]};",
        f"p = {code.gappa(code.assigned(log_code, 'series'), log_names)[0]};",
        f"cube = {code.gappa(code.assigned(log_code, 'cube'), log_names)[0]};",
        f"term = {code.gappa('cube * series', log_names)[0]};",
        f"T = r * r * r * (({log[0]} - {log[1]} * r) + r * r * (({log[2]} - {log[3]} * r) + "
        f"r * r * {log[4]}));",
        "{ r in [-0.00197, 0.00197] -> |term - T| <= 1b-79 }"]) + "\n"
    exp_names = {"vh": "v", "square": "square", "series": "q"}
    exp_script = "\n".join([
        "@rnd = float<ieee_64, ne>;", "v = rnd(v_);",
        f"square = {code.gappa(code.assigned(exp_code, 'square'), exp_names)[0]};",
        f"q = {code.gappa(code.assigned(exp_code, 'series'), exp_names)[0]};",
        f"term = {code.gappa('(square * vh) * series', exp_names)[0]};",
        f"T = v * v * v * (({exp[0]} + {exp[1]} * v) + v * v * ({exp[2]} + {exp[3]} * v));",
        f"{{ v in [-{series.FIRST_PHASE_V_MAX}, {series.FIRST_PHASE_V_MAX}] -> "
        "|term - T| <= 1b-82 }"]) + "\n"
    return [("the first phase's log1p series in double", log_script, "2^-79"),
            ("the first phase's exp series in double", exp_script, "2^-82")]


def proven(script):
    result = subprocess.run(["gappa"], input=script, capture_output=True, text=True, timeout=300)
    return result.returncode == 0, result.stdout + result.stderr


def gappa_cases(source):
    """Each evaluation: its name, what is proven, Gappa's script for it, and a script claiming
    a bound that so many roundings cannot meet."""
    inverse = coefficients(source)
    for name, degree, fused, low, high in cases(source):
        # 2D roundings of 2^-53 cannot be beaten by much: 2^-56 must not be provable.
        yield (name, f"relative error of the evaluation <= 2^{BOUND}",
               horner_script(inverse, degree, fused, low, high, BOUND),
               horner_script(inverse, degree, fused, low, high, -56))
    for name, script, bound in first_phase_scripts(source):
        yield name, f"error <= {bound}", script, re.sub(r"<= 1b-\d+ }", "<= 1b-90 }", script)
    yield ("the knee's log1p", "evaluation error <= 25 * 2^-64 (2^-59.35)",
           knee_script(source, "25b-64"), knee_script(source, "1b-62"))


def main():
    source = pathlib.Path(sys.argv[1])
    failures, controls = [], []
    for name, claim, script, unreachable in gappa_cases(source):
        ok, output = proven(script)
        if ok:
            print(f"{name}: {claim}")
        else:
            failures.append(f"{name}: Gappa cannot prove that {claim}: {output.strip()}")
        if negative_controls_asked():
            reached = proven(unreachable)[0]
            controls.append((f"{name}'s unreachable bound", [] if reached else ["not proven"]))
    return verdict(failures, controls)


if __name__ == "__main__":
    sys.exit(main())
