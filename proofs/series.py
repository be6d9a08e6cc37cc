# SPDX-License-Identifier: MIT
"""The approximation error of every series the pow bounds rest on, certified by Sollya's
supnorm, with each coefficient read from the code that evaluates it.

For each series: every coefficient must be the double nearest the number it stands for (a
rational, or (ln 2)^k / k! for the fast pow's; the code's comments say so), and Sollya's certified upper bound on
|series - function| over the interval the code's analysis names must lie within the bound
that analysis uses. --negative-controls checks that the check fails for a coefficient one
unit in the last place off and for a bound smaller than the proven one.

    series.py SOURCE_DIR [--negative-controls]
"""
import fractions
import math
import pathlib
import re
import subprocess
import sys

from exact import negative_controls_asked, verdict

# ln 2 to 80 digits: (ln 2)^k / k! to far more than a double needs, for the nearest-double check
LN2_TO_80_DIGITS = fractions.Fraction(
    "0.69314718055994530941723212145817656807550013436025525412068000949339362196969472")
NUMBER = r"0x[0-9a-fA-F.]+p[-+]?\d+|\d+\.\d*(?:\s*/\s*\d+)?"
# |v| for the first phase's exp series, 2^-9.49, as every proof of it takes it: for |y| up to
# the first phase's last limit, first_phase_bound.py checks that v stays within it.
FIRST_PHASE_V_MAX = "0.00139"


def literal(text):
    """The double a C literal or a `1.0 / k` expression in the code gives."""
    text = text.strip()
    if text.startswith("0x"):
        return float.fromhex(text)
    if "/" in text:
        numerator, denominator = (float(part) for part in text.split("/"))
        return numerator / denominator  # one IEEE division, as the C expression
    return float(text)


def statement(path, start, end=";"):
    """The code from `start` to the next `end` in a file."""
    text = path.read_text()
    begin = text.index(start)
    return text[begin:text.index(end, begin + len(start))]


def fast_pow_series(source):
    """Each table of the fast pow: its name, N and the series' degree, as the code derives the
    degree from the table's bits (fast_pow_lanes.h) and each width's bits (simd/vec_*.h)."""
    lanes = (source / "src/fast/fast_pow_lanes.h").read_text()
    threshold, wide, narrow = (int(v) for v in re.search(
        r"DEGREE = BITS >= (\d+) \? (\d+) : (\d+);", lanes).groups())
    for name, header in (("N = 256", "vec_scalar.h"), ("N = 16 (AVX-512)", "vec_avx512.h")):
        bits = int(re.search(r"EXP2_TABLE_BITS = (\d+);",
                             (source / "src/simd" / header).read_text()).group(1))
        assert name.startswith(f"N = {2**bits}"), f"{header}: a table of 2^{bits} entries"
        yield name, 2**bits, wide if bits >= threshold else narrow


def series_coefficients(source):
    """Each series: name, the file and code it is read from, Sollya's polynomial in x, the
    function, the interval's half-width, the bound the analysis uses, and the coefficients
    as (double, the rational it stands for)."""
    lanes = source / "src/fast/fast_pow_lanes.h"
    exp2m1 = [literal(t) for t in re.findall(NUMBER, statement(lanes, "EXP2M1_SERIES[] = {", "}"))]
    first = source / "src/pow/first_phase.h"
    log_terms = [literal(t) for t in
                 re.findall(NUMBER, statement(first, "const double series = (0x1.5555555555555p-2"))]
    exp_terms = [literal(t) for t in
                 re.findall(NUMBER, statement(first, "const double series = (0x1.5555555555555p-3"))]

    def exp2m1_series(degree):
        coefficients = [(exp2m1[k], LN2_TO_80_DIGITS**k / math.factorial(k))
                        for k in range(1, degree + 1)]
        return coefficients, horner(["c%d" % k for k in range(1, degree + 1)])

    cases = []
    # |f| <= 1/2N, against the truncation fast_pow.h's analysis takes for each table
    analysis = {256: -54, 16: -50.9}
    for table, entries, degree in fast_pow_series(source):
        coefficients, polynomial = exp2m1_series(degree)
        cases.append((f"fast pow, {table}: 2^x - 1 to degree {degree}",
                      "src/fast/fast_pow_lanes.h", polynomial, "expm1(x*log(2))",
                      f"1/{2 * entries}", analysis[entries], coefficients))
    # log1p(r) = r - r^2/2 + r^3 ((c0 - c1 r) + r^2 ((c2 - c3 r) + r^2 c4))
    c = log_terms
    cases.append(("pow's first phase: log1p", "src/pow/first_phase.h",
                  "x - x^2/2 + x^3 * ((c0 - c1*x) + x^2*((c2 - c3*x) + x^2*c4))", "log1p(x)",
                  "2^(-8.99)", -74.9,
                  list(zip(c, [fractions.Fraction(1, k) for k in (3, 4, 5, 6, 7)]))))
    # exp(v) = 1 + v + v^2/2 + v^3 ((c0 + c1 v) + v^2 (c2 + c3 v))
    c = exp_terms
    cases.append(("pow's first phase: exp", "src/pow/first_phase.h",
                  "1 + x + x^2/2 + x^3 * ((c0 + c1*x) + x^2*(c2 + c3*x))", "exp(x)",
                  FIRST_PHASE_V_MAX, -78.7,
                  list(zip(c, [fractions.Fraction(1, k) for k in (6, 24, 120, 720)]))))
    # the knee's log2: log1p(u) = u ((c1 - c2 u) + u^2 ((c3 - c4 u) + u^2 (c5 - c6 u)))
    knee = source / "src/fast/fast_knee_solver.cpp"
    c = [literal(t) for t in re.findall(NUMBER, statement(knee, "const double log1p ="))]
    cases.append(("the knee's fast log2: log1p", "src/fast/fast_knee_solver.cpp",
                  "x*((c1 - c2*x) + x^2*((c3 - c4*x) + x^2*(c5 - c6*x)))", "log1p(x)",
                  "2^(-8)", -58.8,
                  list(zip(c, [fractions.Fraction(1, k) for k in range(1, 7)]))))
    return cases


def horner(names):
    """x (c1 + x (c2 + ...)) over the names."""
    text = names[-1]
    for name in reversed(names[:-1]):
        text = "%s + x*(%s)" % (name, text)
    return "x*(%s)" % text


def sollya_bound(polynomial, function, half_width, coefficients):
    """log2 of Sollya's certified upper bound on |polynomial - function| on the interval."""
    names = re.findall(r"c\d+", polynomial)
    numbering = sorted(set(names), key=lambda n: int(n[1:]))
    first = int(numbering[0][1:])
    text = polynomial
    for name in sorted(numbering, key=lambda n: -int(n[1:])):
        numerator, denominator = coefficients[int(name[1:]) - first][0].as_integer_ratio()
        text = re.sub(r"\b%s\b" % name, "(%d/%d)" % (numerator, denominator), text)
    return supnorm_log2(text, function, half_width)


def supnorm_log2(polynomial, function, half_width):
    """log2 of Sollya's certified upper bound on |polynomial - function| on [-w, w], the
    polynomial's coefficients written in."""
    script = (f"prec = 400!;\np = {polynomial};\n"
              f"b = supnorm(p, {function}, [-{half_width}; {half_width}], absolute, 2^(-30));\n"
              "write(round(log2(sup(b)), 24, RU), \"\\n\");\nquit;\n")
    result = subprocess.run(["sollya", "--warnonstderr"], input=script, capture_output=True,
                            text=True, timeout=300)
    if result.returncode != 0 or not result.stdout.strip():
        raise RuntimeError(f"sollya failed: {result.stdout}{result.stderr}")
    return float(result.stdout.strip().splitlines()[-1])


def check(cases):
    failures = []
    for name, path, polynomial, function, half_width, bound, coefficients in cases:
        for double, rational in coefficients:
            if double != float(rational):
                failures.append(f"{name} ({path}): {double.hex()} is not the double nearest "
                                f"{rational}")
        proven = sollya_bound(polynomial, function, half_width, coefficients)
        if proven > bound:
            failures.append(f"{name} ({path}): Sollya bounds the error by 2^{proven:.2f}, "
                            f"above the analysis's 2^{bound}")
        else:
            print(f"{name}: |error| <= 2^{proven:.2f} on |x| <= {half_width}, "
                  f"within the analysis's 2^{bound}")
    return failures


def negative_controls(cases):
    """What the check says for a coefficient one unit in the last place off, and for a bound
    below the proven one: each must fail."""
    name, path, polynomial, function, half_width, bound, coefficients = cases[0]
    off = list(coefficients)
    off[-1] = (math.nextafter(off[-1][0], math.inf), off[-1][1])
    tight = sollya_bound(polynomial, function, half_width, coefficients)
    controls = {
        "a coefficient one unit in the last place off":
            [(name, path, polynomial, function, half_width, bound, off)],
        "a bound below the proven one":
            [(name, path, polynomial, function, half_width, tight - 0.01, coefficients)],
    }
    return [(what, check(altered)) for what, altered in controls.items()]


def main():
    source = pathlib.Path(sys.argv[1])
    cases = series_coefficients(source)
    failures = check(cases)
    return verdict(failures, negative_controls(cases) if negative_controls_asked() else ())


if __name__ == "__main__":
    sys.exit(main())
