# SPDX-License-Identifier: MIT
"""The correctly rounded pow's fused first phase (src/pow/first_phase_fused.cpp):
- Sollya: its two series, read from the code (each coefficient the double nearest 1/k), within
  the truncation the analysis takes;
- Gappa: each sum of small terms, with the code's operations in the order it runs them (each
  std::fma one rounding) against the exact value the analysis says it computes, written here:
  a term the code drops or an exact rest it rounds fails the proof;
- exact rationals: the bounds composed from those, for |y| up to first_phase.h's
  FIRST_PHASE_Y_MAX, against FUSED_LOG_BOUND, FUSED_PHASE_BOUND and FUSED_PHASE_RADIUS.
Negative controls: each Gappa bound 2^-4 tighter, each constant just below what it must cover,
and two mutations of the code (an exact rest left out, a fused step unfused) must fail.

    fused_phase_bound.py SOURCE_DIR [--negative-controls]
"""
import fractions
import math
import pathlib
import re
import sys

import code_expression as code
import evaluation
import series
from exact import F, JUST_BELOW, constant, negative_controls_asked, number, up, verdict
from first_phase_steps import E_MAX, K_MAX, gappa_number

CODE = "src/pow/first_phase_fused.cpp"
HEADER = "src/pow/first_phase_fused.h"

# What each Gappa script proves (absolute, as exponents of 2), and the sizes the next script
# assumes.
STEP_BOUNDS = {
    "log small terms": -78,     # ln x's lo: the rounded sums and rd^3 P(rd) in double
    "log lo": -28.4,            # |lo|
    "t rest": -79,              # tl = fma(y, lo, th's rest)
    "t rest size": -25.9,       # |tl|
    "reduction rest": -78,      # rest = tl - k LN2_STEP_LO
    "reduction rest size": -24.8,  # |rest|
    "exp low": -71.95,          # exp v's low at w: its evaluation and sums
    "exp low size": -19.9,      # |low|
    "product": -71.99,          # the product by 2^(j/256): its lo
    "product lo": -18.8,        # |lo| of the phase's hi + lo
}
R_MAX = "0.00197"    # |rh|, |rd| <= 2^-8.99
VH_MAX = "0.001354"  # |vh| <= ln 2 / 512 + 2^-25.8
ONE_MIN = F(998, 1000)  # 1 + vh, exp v and hi are at least this
# Q at w rather than v: |w - v| <= 2^-62 (|w| < 2^-9.5), |Q'(x)| <= |x| (1 + |x|) there.
W_FOR_V = up(-62) * up(-9.5) * (1 + up(-9.5))


def bound(name, tighter=0):
    return gappa_number(up(STEP_BOUNDS[name] - tighter))


def sollya_number(value):
    numerator, denominator = value.as_integer_ratio()
    return f"({numerator}/{denominator})"


def sollya_text(tree, names):
    """The tree in exact arithmetic as Sollya reads it, its numbers as rationals."""
    if isinstance(tree, str):
        if tree in names:
            return names[tree]
        return sollya_number(float.fromhex(tree) if tree.startswith("0x") else float(tree))
    if tree[0] == "neg":
        return f"(-{sollya_text(tree[1], names)})"
    if tree[0] == "fma":
        a, b, c = (sollya_text(part, names) for part in tree[1:])
        return f"({a} * {b} + {c})"
    op, left, right = tree
    return f"({sollya_text(left, names)} {op} {sollya_text(right, names)})"


def literals(tree):
    if isinstance(tree, str):
        return [] if re.fullmatch(r"[A-Za-z_][\w.:]*", tree) else [tree]
    return [v for part in tree[1:] for v in literals(part)]


def coefficient_failures(name, tree, denominators):
    """Each literal of the series must be the double nearest 1/k, one for each k."""
    found = sorted(round(1 / abs(float.fromhex(t) if t.startswith("0x") else float(t)))
                   for t in literals(tree))
    failures = [] if found == sorted(denominators) else [f"{name}: the coefficients are 1/k "
                                                         f"for k in {found}"]
    for t in literals(tree):
        value = float.fromhex(t) if t.startswith("0x") else float(t)
        if abs(value) != float(F(1, round(1 / abs(value)))):
            failures.append(f"{name}: {t} is not the double nearest 1/k")
    return failures


def series_cases(text):
    """Each series: name, the Sollya polynomial, the function, the half-width, the bound."""
    log_code, exp_code = text[text.index("fusedLog("):], text[text.index("fusedExp("):]
    log_tree = code.parse(code.assigned(log_code, "series"))
    exp_tree = code.parse(code.assigned(exp_code, "series"))
    log_p = f"x - x^2/2 + x^3 * {sollya_text(log_tree, {'rd': 'x', 'rd2': '(x*x)'})}"
    exp_p = f"1 + x + x^2/2 + x^3 * {sollya_text(exp_tree, {'w': 'x'})}"
    return ([("log1p", log_p, "log1p(x)", "2^(-8.99)", -74.9, log_tree, [3, 4, 5, 6, 7]),
             ("exp", exp_p, "exp(x)", "2^(-9.5)", -78.7, exp_tree, [6, 24, 120, 720])])


def chain(source, steps, names, replaced=None, kept=()):
    """Gappa's lines for the code's `steps` (names of its const doubles, in order), each
    rounded as the code runs it, and the same in exact arithmetic, inlined: (lines, the last
    step's exact expression). The steps `kept` enter the exact expression as rounded."""
    rounded_names, exact_names = dict(names), dict(names)
    lines = []
    for step in steps:
        tree = code.parse(code.assigned(source, step), replaced)
        lines.append(f"{step} = {code.written(tree, rounded_names, True)};")
        rounded_names[step] = step
        exact_names[step] = step if step in kept else code.written(tree, exact_names, False)
    return "\n".join(lines), exact_names[steps[-1]]


def claim(name, analysis, exact, bound_text, size_text):
    """|name - analysis| <= bound and |name| <= size, with the hint that the code's exact
    expression is the analysis's: Gappa checks that they are equal (gappa_proves() refuses the
    script where they are not)."""
    return (f"|{name} - ({analysis})| <= {bound_text} /\\ |{name}| <= {size_text}",
            f"{name} - ({analysis}) -> {name} - ({exact});")


def scripts(text, tables, y_max, tighter=0):
    """Each step's name and Gappa script: the code's operations in the order it runs them
    against the value the analysis says they compute."""
    ln2_lo = float(constant(tables, "LN2_LO")).hex()
    step_lo = float(constant(tables, "LN2_STEP_LO")).hex()
    log_code, exp_code = text[text.index("fusedLog("):], text[text.index("fusedExp("):]
    head = "@rnd = float<ieee_64, ne>;\n"
    # ln x's lo, as the analysis has it: pl (1 - rh) - (rh^2's rest)/2, u's and the big sum's
    # rests, e LN2_LO and -ln c's lo, and rd^3 P(rd), P the series as Sollya checks it.
    log_names = {"rh": "rh", "pl": "pl", "squareLo": "sqlo", "uLo": "ulo", "eDouble": "e",
                 "LN2_LO": ln2_lo, "entry.minusLogLo": "llo", "sum.lo": "sumlo"}
    lines, exact = chain(log_code, ["rd", "rd2", "series", "cube", "tail", "low"], log_names,
                         kept=["rd"])
    series = code.written(code.parse(code.assigned(log_code, "series")),
                          dict(log_names, rd="rd", rd2="(rd * rd)"), False)
    analysis = (f"((pl - rh * pl) - sqlo / 2) + ulo + (e * {ln2_lo} + llo) + sumlo"
                f" + rd * rd * rd * {series}")
    goal, hint = claim("low", analysis, exact, bound("log small terms", tighter),
                       bound("log lo", tighter))
    yield "ln x's small terms", head + f"""
rh = rnd(rh_); pl = rnd(pl_); sqlo = rnd(sqlo_); ulo = rnd(ulo_); sumlo = rnd(sumlo_);
llo = rnd(llo_); e = rnd(e_);
{lines}
{{ rh in [-{R_MAX}, {R_MAX}] /\\ pl in [-1b-53, 1b-53] /\\ sqlo in [-1b-71, 1b-71]
  /\\ ulo in [-1b-62, 1b-62] /\\ sumlo in [-1b-44, 1b-44] /\\ llo in [-1b-43, 1b-43]
  /\\ e in [-{E_MAX}, {E_MAX}] -> {goal} }}
{hint}
"""
    exp_names = {"y": "y", "logX.lo": "lo", "r0": "r0", "kDouble": "k", "LN2_STEP_LO": step_lo,
                 "tl": "tl", "vh": "vh", "rest": "rest", "one.lo": "onelo", "one.hi": "eh",
                 "step.hi": "sh", "step.lo": "sl", "low": "low", "p0": "p0"}
    # th's rest, fma(y, hi, -th), is exact: r0, below half an ulp of |th| < 746.
    lines, exact = chain(exp_code, ["tl"], exp_names, {"std::fma(y, logX.hi, -th)": "r0"})
    goal, hint = claim("tl", "y * lo + r0", exact, bound("t rest", tighter),
                       bound("t rest size", tighter))
    yield "t's rest", head + f"""
y = rnd(y_); lo = rnd(lo_); r0 = rnd(r0_);
{lines}
{{ y in [-{y_max}, {y_max}] /\\ |lo| <= {bound("log lo")} /\\ r0 in [-1b-44, 1b-44] -> {goal} }}
{hint}
"""
    lines, exact = chain(exp_code, ["rest"], exp_names)
    goal, hint = claim("rest", f"tl - k * {step_lo}", exact, bound("reduction rest", tighter),
                       bound("reduction rest size", tighter))
    yield "the reduction's rest", head + f"""
k = rnd(k_); tl = rnd(tl_);
{lines}
{{ k in [-{K_MAX}, {K_MAX}] /\\ |tl| <= {bound("t rest size")} -> {goal} }}
{hint}
"""
    # exp v - (1 + vh) - that sum's rest, as the analysis has it at w = vh + rest rounded
    # (Q at w for Q at v is composed apart): rest + w^2/2 + w^3 R(w), R the series as Sollya
    # checks it.
    lines, exact = chain(exp_code, ["w", "square", "series", "q", "low"], exp_names, kept=["w"])
    series = code.written(code.parse(code.assigned(exp_code, "series")), {"w": "w"}, False)
    goal, hint = claim("low", f"onelo + rest + w * w / 2 + w * w * w * {series}", exact,
                       bound("exp low", tighter), bound("exp low size", tighter))
    yield "exp v's small terms", head + f"""
vh = rnd(vh_); rest = rnd(rest_); onelo = rnd(onelo_);
{lines}
{{ vh in [-{VH_MAX}, {VH_MAX}] /\\ |rest| <= {bound("reduction rest size")}
  /\\ onelo in [-1b-53, 1b-53] -> {goal} }}
{hint}
"""
    # The product by 2^(j/256) = sh + sl: its lo, as the analysis has it, is hi's rest (p0,
    # exact) plus sl (1 + vh) and sh low; sl low is left out, and counted apart.
    lines, exact = chain(exp_code, ["lo"], exp_names, {"std::fma(step.hi, one.hi, -hi)": "p0"})
    goal, hint = claim("lo", "p0 + sl * eh + sh * low", exact, bound("product", tighter),
                       bound("product lo", tighter))
    yield "the product by 2^(j/256)", head + f"""
sh = rnd(sh_); sl = rnd(sl_); eh = rnd(eh_); low = rnd(low_); p0 = rnd(p0_);
{lines}
{{ sh in [1, 2] /\\ sl in [-1b-53, 1b-53] /\\ eh in [0.998, 1.0015] /\\ |low| <= {bound("exp low size")}
  /\\ p0 in [-1b-52, 1b-52] -> {goal} }}
{hint}
"""


def gappa_proves(script):
    """Whether Gappa proves the script, every hint an identity."""
    ok, output = evaluation.proven(script)
    return ok and "not trivially equal" not in output, output


def composed(series_bounds, log_bound, y_max):
    """ln x's absolute error and exp t's relative error (taking ln x within FUSED_LOG_BOUND),
    term by term."""
    step = {name: up(exponent) for name, exponent in STEP_BOUNDS.items()}
    log_error = (up(series_bounds["log1p"])  # the series' truncation, coefficients included
                 + up(-79.9)    # rd for r in the cubic terms: 2^-62 r^2 (1 + |r|)
                 + up(-107)     # pl^2 / 2, left out
                 + up(-87.8)    # e ln 2 from LN2_HI + LN2_LO, |e| <= 1128
                 + up(-97)      # -ln c tabled, lo the double nearest the rest
                 + step["log small terms"])
    t_error = (y_max * log_bound + step["t rest"] + step["reduction rest"]
               + K_MAX * up(-97))  # and LN2_STEP's own error, times k
    exp_error = (t_error + t_error * t_error  # exp(d) - 1 for a t error d
                 + up(-105)       # 2^(j/256) tabled as hi + lo
                 + (up(series_bounds["exp"]) + step["exp low"] + W_FOR_V + step["product"]
                    + up(-53) * step["exp low size"]) / ONE_MIN)  # and sl low, left out
    return log_error, exp_error


def half_ulp_below(value):
    """An upper bound on half an ulp of any double of magnitude at most `value`."""
    exponent = math.floor(math.log2(value))
    while F(2) ** exponent > value:
        exponent -= 1
    return F(2) ** (exponent - 53)


def rounded_ends(radius):
    # lo +- hi * radius, each rounded once: by half an ulp of |lo| + radius at most, relative
    # to hi >= 0.998. The radius must cover the error and that end's rounding, each end alone.
    return half_ulp_below(up(STEP_BOUNDS["product lo"]) + radius) / ONE_MIN


def check(log_bound, radius, stated, log_error, exp_error):
    failures = []
    if log_bound < log_error:
        failures.append(f"FUSED_LOG_BOUND 2^{math.log2(log_bound):.2f} is below ln x's error "
                        f"2^{math.log2(log_error):.2f}")
    if stated < exp_error:
        failures.append(f"FUSED_PHASE_BOUND 2^{math.log2(stated):.2f} is below the phase's "
                        f"error 2^{math.log2(exp_error):.2f}")
    needed = exp_error + rounded_ends(radius)
    if radius < needed:
        failures.append(f"FUSED_PHASE_RADIUS 2^{math.log2(radius):.2f} is below the phase's "
                        f"error and the ends' rounding, 2^{math.log2(needed):.2f}")
    return failures


def proofs(text, tables, y_max, tighter=0):
    """The Gappa scripts' failures and the series' bounds."""
    failures, series_bounds = [], {}
    for name, polynomial, function, half_width, analysis, tree, denominators in series_cases(text):
        failures += coefficient_failures(name, tree, denominators)
        proven = series.supnorm_log2(polynomial, function, half_width)
        series_bounds[name] = proven
        if proven > analysis:
            failures.append(f"the {name} series: Sollya bounds its error by 2^{proven:.2f}, "
                            f"above the analysis's 2^{analysis}")
    for name, script in scripts(text, tables, y_max, tighter):
        ok, output = gappa_proves(script)
        if not ok:
            failures.append(f"{name}: Gappa cannot prove it: {output.strip()}")
    return failures, series_bounds


MUTATIONS = [
    ("the table's lo times 1, not 1 + vh", "std::fma(step.lo, one.hi,", "std::fma(step.lo, 1.0,"),
    ("u's rest left out of ln x's lo", "(tail + uLo)", "tail"),
]


def main():
    source = pathlib.Path(sys.argv[1])
    text = (source / CODE).read_text()
    header = (source / HEADER).read_text()
    tables = (source / "src/generated/pow_tables.h").read_text()
    y_max = number((source / "src/pow/first_phase.h").read_text(), "FIRST_PHASE_Y_MAX")
    failures = []
    if not re.search(r"FUSED_PHASE_Y_MAX = FIRST_PHASE_Y_MAX;", header):
        failures.append("FUSED_PHASE_Y_MAX is not first_phase.h's FIRST_PHASE_Y_MAX")
    log_bound, radius = constant(header, "FUSED_LOG_BOUND"), constant(header, "FUSED_PHASE_RADIUS")
    stated = constant(header, "FUSED_PHASE_BOUND")
    proof_failures, series_bounds = proofs(text, tables, y_max)
    failures += proof_failures
    for name, proven in series_bounds.items():
        print(f"the fused phase's {name} series: |error| <= 2^{proven:.2f}")
    log_error, exp_error = composed(series_bounds, log_bound, y_max)
    failures += check(log_bound, radius, stated, log_error, exp_error)
    if not failures:
        print(f"fused phase: each sum proven by Gappa; ln x within 2^{math.log2(log_error):.2f} "
              f"(FUSED_LOG_BOUND 2^{math.log2(log_bound):.0f}), exp t within "
              f"2^{math.log2(exp_error):.2f} relative for |y| <= {y_max} (FUSED_PHASE_BOUND "
              f"2^{math.log2(stated):.2f}; FUSED_PHASE_RADIUS 2^{math.log2(radius):.0f} covers "
              f"it and the ends' rounding, 2^{math.log2(exp_error + rounded_ends(radius)):.2f})")
    controls = []
    if negative_controls_asked():
        for name, script in scripts(text, tables, y_max, tighter=4):
            controls.append((f"{name} 2^-4 tighter",
                             [] if gappa_proves(script)[0] else ["not proven"]))
        for name, found, replacement in MUTATIONS:
            assert text.count(found) == 1, found
            mutated = text.replace(found, replacement)
            controls.append((f"the code with {name}", proofs(mutated, tables, y_max)[0]))
        controls += [
            ("FUSED_LOG_BOUND just below ln x's error",
             check(log_error * JUST_BELOW, radius, stated, log_error, exp_error)),
            ("FUSED_PHASE_BOUND just below the phase's error",
             check(log_bound, radius, exp_error * JUST_BELOW, log_error, exp_error)),
            ("FUSED_PHASE_RADIUS just below what it must cover",
             check(log_bound, (exp_error + rounded_ends(radius)) * JUST_BELOW, stated,
                   log_error, exp_error))]
    return verdict(failures, controls)


if __name__ == "__main__":
    sys.exit(main())
