# SPDX-License-Identifier: MIT
"""The rounding error of the fast pow's series evaluation, proven by Gappa for each width,
in the order the code runs it: expm1(g) by Horner's rule from the coefficients read from
src/fast/fast_pow_lanes.h, each multiply and add rounded to nearest double (one rounding for
the fused multiply-adds of AVX-512), against the same polynomial in exact arithmetic. The
analysis in src/fast/fast_pow.h takes the result within 2^-50 of it, relative. Negative
controls: a bound below the proven one must fail.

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
                                            ("AVX-512 (N = 16), fused", 7, True, "0.0221")):
        for low, high in (("1b-1000", half_width), (f"-{half_width}", "-1b-1000")):
            yield f"{name}, g in [{low}, {high}]", degree, fused, low, high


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
    for failure in failures:
        print("FAILED:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
