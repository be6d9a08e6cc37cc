# SPDX-License-Identifier: MIT
"""The rounding errors of the fast series' evaluations, proven by Gappa in the order the code
runs them, each multiply and add rounded to nearest double (one rounding for a fused
multiply-add), against the same polynomial in exact arithmetic, with the coefficients read
from the code:
- the fast pow's expm1(g) by Horner's rule (src/fast/fast_pow_lanes.h) at each width: within
  2^-50 relative, as src/fast/fast_pow.h takes it;
- the knee's log1p(u) by Estrin's scheme (src/fast/fast_knee_solver.cpp): within 25 * 2^-64
  (2^-59.35) absolutely, as kneeLog2's analysis takes it.
Negative controls: a bound that so many roundings cannot meet must not be provable.

    evaluation.py SOURCE_DIR [--negative-controls]
"""
import pathlib
import re
import subprocess
import sys

import series

BOUND = -50  # fast_pow.h: "Horner's rule keeps q = expm1(g) within 2^-50 |q|"


def coefficients(source):
    lanes = source / "src/fast/fast_pow_lanes.h"
    text = series.statement(lanes, "INVERSE_FACTORIALS[] = {", "}")
    return [series.literal(t) for t in re.findall(series.NUMBER, text)]


def horner_script(inverse, degree, fused, low, high, bound):
    """Gappa's script: q = g (c1 + g (c2 + ... )) as the code evaluates it, g in [low, high]."""
    rounded = "rnd(rnd(g * {t}) + {c})" if not fused else "rnd(g * {t} + {c})"
    lines = ["@rnd = float<ieee_64, ne>;", "g = rnd(g_);"]
    previous, exact = inverse[degree].hex(), inverse[degree].hex()
    for k in range(degree - 1, 0, -1):
        lines.append(f"t{k} = {rounded.format(t=previous, c=inverse[k].hex())};")
        lines.append(f"T{k} = g * {exact} + {inverse[k].hex()};")
        previous, exact = f"t{k}", f"T{k}"
    lines += ["q = rnd(g * t1);", "Q = g * T1;",
              f"{{ g in [{low}, {high}] -> |(q - Q) / Q| <= 1b{bound} }}"]
    return "\n".join(lines) + "\n"


def cases(inverse):
    """Each width's evaluation, on either side of 0 (|g| <= 2^-9.5 for N = 256, 2^-5.5 for
    N = 16): the interval ends are decimals just outside those powers."""
    for name, degree, fused, half_width in (("scalar, SSE2 and AVX2 (N = 256)", 4, False, "0.00139"),
                                            ("AVX2 with FMA (N = 256), fused", 4, True, "0.00139"),
                                            ("AVX-512 (N = 16), fused", 7, True, "0.0221")):
        for low, high in (("1b-1000", half_width), (f"-{half_width}", "-1b-1000")):
            yield f"{name}, g in [{low}, {high}]", degree, fused, low, high


def knee_script(source, bound):
    """Gappa's script for kneeLog2's log1p(u) = u ((c1 - c2 u) + u^2 ((c3 - c4 u) + u^2 (c5 -
    c6 u))), |u| <= 2^-8, absolutely."""
    knee = source / "src/fast/fast_knee_solver.cpp"
    c = [series.literal(t).hex()
         for t in re.findall(series.NUMBER, series.statement(knee, "const double log1p ="))]
    return "\n".join([
        "@rnd = float<ieee_64, ne>;", "u = rnd(u_);", "u2 = rnd(u * u);",
        f"a = rnd({c[0]} - rnd({c[1]} * u));", f"b = rnd({c[2]} - rnd({c[3]} * u));",
        f"c = rnd({c[4]} - rnd({c[5]} * u));", "s = rnd(a + rnd(u2 * rnd(b + rnd(u2 * c))));",
        "r = rnd(u * s);",
        f"R = u * (({c[0]} - {c[1]} * u) + (u * u) * (({c[2]} - {c[3]} * u) + (u * u) * "
        f"({c[4]} - {c[5]} * u)));",
        f"{{ u in [-0.00390625, 0.00390625] -> |r - R| <= {bound} }}"]) + "\n"


def proven(script):
    result = subprocess.run(["gappa"], input=script, capture_output=True, text=True, timeout=300)
    return result.returncode == 0, result.stdout + result.stderr


def main():
    source = pathlib.Path(sys.argv[1])
    inverse = coefficients(source)
    failures = []
    for name, degree, fused, low, high in cases(inverse):
        ok, output = proven(horner_script(inverse, degree, fused, low, high, BOUND))
        if ok:
            print(f"{name}: relative error of the evaluation <= 2^{BOUND}")
        else:
            failures.append(f"{name}: Gappa cannot prove 2^{BOUND}: {output.strip()}")
        if "--negative-controls" in sys.argv[2:]:
            # 2D roundings of 2^-53 cannot be beaten by much: 2^-56 must not be provable.
            ok, _ = proven(horner_script(inverse, degree, fused, low, high, -56))
            if ok:
                failures.append(f"{name}: Gappa 'proves' 2^-56, so the check proves nothing")
    ok, output = proven(knee_script(source, "25b-64"))
    if ok:
        print("the knee's log1p: evaluation error <= 25 * 2^-64 (2^-59.35)")
    else:
        failures.append(f"the knee's log1p: Gappa cannot prove 25 * 2^-64: {output.strip()}")
    if "--negative-controls" in sys.argv[2:] and proven(knee_script(source, "1b-62"))[0]:
        failures.append("the knee's log1p: Gappa 'proves' 2^-62, so the check proves nothing")
    for failure in failures:
        print("FAILED:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
