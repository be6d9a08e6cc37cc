# SPDX-License-Identifier: MIT
"""The correctly rounded pow's first phase (src/pow/first_phase.h) around its two series:
- exactly, from the tables the code reads: each LOG_TABLE entry's inverse c has 24
  significant bits, so that mHi c and mLo c are exact; its -ln c is a hi on the grid of 2^-42
  and a lo below 2^-43; |m c - 1| stays within 2^-8.99 on the entry's interval of m; LN2_HI
  lies on the grid of 2^-42 and LN2_STEP_HI has 34 bits, so that e LN2_HI + hi and k
  LN2_STEP_HI are exact; each 2^(j/256) is a hi in [1, 2) and a lo below 2^-53;
- with Gappa, the roundings of the sums of small terms in the order the code runs them:
  ln x's (and the size of its lo, which the exponential takes), the reduction's rest y lo -
  k LN2_STEP_LO for |y| up to each of the code's limits, exp v's, and the product by the
  table's 2^(j/256).
STEP_BOUNDS holds what is proven, as exponents of 2; first_phase_bound.py composes the phase's
bounds from them. Negative controls: a bound 2^-4 tighter must not be provable, and a table
entry with a bit more than the code allows must fail the exact checks.

    first_phase_steps.py SOURCE_DIR [--negative-controls]
"""
import math
import pathlib
import re
import sys

import code_expression as code
import evaluation
import series
from exact import F, constant, negative_controls_asked, number, up, verdict

# What each Gappa script proves (absolute, as exponents of 2), and the sizes the next
# script assumes.
STEP_BOUNDS = {
    "log small terms": -76.6,   # the sums into ln x's lo
    "log lo": -25.7,            # |lo|, the size the exponential takes
    "reduction rest": -75.8,    # y lo - k LN2_STEP_LO, for |y| <= FIRST_PHASE_Y_MAX
    "wide reduction rest": -73.9,  # the same, for |y| <= FIRST_PHASE_WIDE_Y_MAX
    "exp small terms": -83.9,   # the sums into exp v's low
    "exp low": -31,             # |low|, the size the product takes
    "product": -75,             # the product by 2^(j/256): its small terms
    "product lo": -23.6,        # |lo| of the phase's hi + lo, with hi >= 0.998
}
R_MAX = "0.00197"      # |r|, |rd| <= 2^-8.99
V_MAX = series.FIRST_PHASE_V_MAX  # |vh| <= 2^-9.49
# |k| where the phase's result counts: its scale test accepts k >> 8 in [-1021, 1022] alone,
# so |k| <= 1022 * 256 + 255 < 2^18 (a larger |y ln x| goes to the accurate phase).
K_MAX = 2**18 + 2
E_MAX = 1128           # |e|, with a subnormal x scaled by 2^54


def gappa_number(value):
    """An exact rational with a power-of-two denominator, as Gappa writes it."""
    value = F(value)
    exponent = round(math.log2(value.denominator))
    assert value.denominator == 2**exponent
    return f"{value.numerator}b-{exponent}"


def bound(name, tighter=0):
    return gappa_number(up(STEP_BOUNDS[name] - tighter))


def scripts(source, tighter=0):
    """Each step's name and Gappa script; with `tighter`, each bound that much smaller."""
    text = (source / "src/generated/pow_tables.h").read_text()
    ln2_lo = float(constant(text, "LN2_LO")).hex()
    step_lo = float(constant(text, "LN2_STEP_LO")).hex()
    first = (source / "src/pow/first_phase.h").read_text()
    log_code, exp_code = first[first.index("firstPhaseLog("):], first[first.index("firstPhaseExp("):]
    head = "@rnd = float<ieee_64, ne>;\n"
    # The sums as the code writes them: a is rh's first 26 bits and b the rest; cube * series
    # is the term evaluation.py bounds.
    log_names = {"rl": "rl", "rh": "rh", "parts.hi": "a", "parts.lo": "b", "tiny": "tiny",
                 "entry.minusLogLo": "llo", "s2.lo": "s2lo", "s3.lo": "s3lo", "eDouble": "e",
                 "LN2_LO": ln2_lo, "term": "term"}
    tiny, tiny_exact = code.gappa(code.assigned(log_code, "tiny"), log_names)
    low = code.gappa(code.assigned(log_code, "low"), log_names, {"cube * series": "term"})[0]
    low_exact = code.gappa(code.assigned(log_code, "low"), dict(log_names, tiny="Tiny"),
                           {"cube * series": "term"})[1]
    yield "ln x's small terms", head + f"""
rh = rnd(rh_); rl = rnd(rl_); a = rnd(a_); b = rnd(b_); llo = rnd(llo_);
s2lo = rnd(s2lo_); s3lo = rnd(s3lo_); e = rnd(e_); term = rnd(term_);
tiny = {tiny};
low = {low};
Tiny = {tiny_exact};
Low = {low_exact};
{{ rh in [-{R_MAX}, {R_MAX}] /\\ rl in [0, 1b-26] /\\ a in [-{R_MAX}, {R_MAX}] /\\ b in [-1b-34, 1b-34]
  /\\ llo in [-1b-43, 1b-43] /\\ s2lo in [-1b-44, 1b-44] /\\ s3lo in [-1b-44, 1b-44]
  /\\ e in [-{E_MAX}, {E_MAX}] /\\ term in [-3e-9, 3e-9]
  -> |low - Low| <= {bound("log small terms", tighter)} /\\ |low| <= {bound("log lo", tighter)} }}
"""
    rest, rest_exact = code.gappa(
        re.search(r"twoSum\(reduced, ([^;]*)\);", exp_code).group(1),
        {"y": "y", "logX.value.lo": "lo", "kDouble": "k", "LN2_STEP_LO": step_lo})
    for limit, step in (("FIRST_PHASE_Y_MAX", "reduction rest"),
                        ("FIRST_PHASE_WIDE_Y_MAX", "wide reduction rest")):
        y_max = number(first, limit)
        yield f"the reduction's rest, |y| <= {y_max}", head + f"""
y = rnd(y_); lo = rnd(lo_); k = rnd(k_);
u = {rest};
{{ y in [-{y_max}, {y_max}] /\\ |lo| <= {bound("log lo")} /\\ k in [-{K_MAX}, {K_MAX}]
  -> |u - {rest_exact}| <= {bound(step, tighter)} }}
"""
    # low = ((vl + vh vl + (vh^2 vl)/2) + (a b + b^2/2)) + ((s1.lo + s2.lo) + vh^3 R(vh)),
    # a vh's first 26 bits and b the rest, as the code writes it.
    exp_names = {"vh": "vh", "vl": "vl", "square": "square", "series": "series",
                 "parts.hi": "a", "parts.lo": "b", "s1.lo": "s1lo", "s2.lo": "s2lo", "term": "term"}
    cubic = "(square * vh) * series"
    square = code.gappa(code.assigned(exp_code, "square"), exp_names)[0]
    exp_series = code.gappa(code.assigned(exp_code, "series"), exp_names)[0]
    term = code.gappa(cubic, exp_names)[0]
    low, low_exact = code.gappa(code.assigned(exp_code, "low"), exp_names, {cubic: "term"})
    yield "exp v's small terms", head + f"""
vh = rnd(vh_); vl = rnd(vl_); a = rnd(a_); b = rnd(b_); s1lo = rnd(s1lo_); s2lo = rnd(s2lo_);
square = {square};
series = {exp_series};
term = {term};
low = {low};
Low = {low_exact};
{{ vh in [-{V_MAX}, {V_MAX}] /\\ vl in [-5.6844e-14, 5.6844e-14] /\\ a in [-{V_MAX}, {V_MAX}]
  /\\ b in [-4.12e-11, 4.12e-11] /\\ s1lo in [-1b-53, 1b-53] /\\ s2lo in [-1b-53, 1b-53]
  -> |low - Low| <= {bound("exp small terms", tighter)} /\\ |low| <= {bound("exp low", tighter)} }}
"""
    # (step lo, hi) by Veltkamp's split, (exp lo, hi) by the first 26 bits: lo = ((sl eh + sh
    # el) + sl el) + (step.hi low + step.lo s2.hi), as the code writes it.
    product_names = {"stepParts.hi": "sh", "stepParts.lo": "sl", "expParts.hi": "eh",
                     "expParts.lo": "el", "low": "low", "step.hi": "th", "step.lo": "tl",
                     "s2.hi": "s2", "productLow": "pl"}
    product_low, product_low_exact = code.gappa(code.assigned(exp_code, "productLow"),
                                                product_names)
    sum_of_parts = re.search(r"stepParts\.hi \* expParts\.hi, (productLow[^}]*)\}",
                             exp_code).group(1)
    result = code.gappa(sum_of_parts, product_names)[0]
    result_exact = code.gappa(sum_of_parts, dict(product_names, productLow="Pl"))[1]
    yield "the product by 2^(j/256)", head + f"""
sh = rnd(sh_); sl = rnd(sl_); eh = rnd(eh_); el = rnd(el_); low = rnd(low_);
th = rnd(th_); tl = rnd(tl_); s2 = rnd(s2_);
pl = {product_low};
res = {result};
Pl = {product_low_exact};
Res = {result_exact};
{{ sh in [1, 2] /\\ sl in [-1b-26, 1b-26] /\\ eh in [0.998, 1.0015] /\\ el in [0, 1b-25]
  /\\ |low| <= {bound("exp low")} /\\ th in [1, 2] /\\ tl in [-1b-53, 1b-53] /\\ s2 in [0.998, 1.0015]
  -> |res - Res| <= {bound("product", tighter)} /\\ |res| <= {bound("product lo", tighter)} }}
"""


def significant_bits(value):
    value = abs(F(value))
    if value == 0:
        return 0
    numerator, denominator = value.numerator, value.denominator
    while numerator % 2 == 0:
        numerator //= 2
    return numerator.bit_length()


def entries(text, table):
    body = text[text.index(table):]
    body = body[:body.index("};")]
    return [[F(float.fromhex(v)) for v in row.split(",")]
            for row in re.findall(r"\{(0x[^{}]+)\}", body)]


def table_failures(log_table, exp2_table, ln2_hi, step_hi):
    failures = []
    for j, (inverse, hi, lo) in enumerate(log_table):
        if significant_bits(inverse) > 24:
            failures.append(f"LOG_TABLE[{j}]'s inverse has more than 24 bits")
        if (hi * 2**42).denominator != 1 or abs(hi) >= 1 or abs(lo) > F(1, 2**43):
            failures.append(f"LOG_TABLE[{j}]'s -ln c is not a hi on 2^-42 and a lo below 2^-43")
        m_low, m_high = 1 + F(j, 256), 1 + F(j + 1, 256) - F(1, 2**52)
        if max(abs(m_low * inverse - 1), abs(m_high * inverse - 1)) > up(-8.99):
            failures.append(f"LOG_TABLE[{j}]: |m c - 1| exceeds 2^-8.99")
    for j, (hi, lo) in enumerate(exp2_table):
        if not 1 <= hi < 2 or abs(lo) > F(1, 2**53):
            failures.append(f"EXP2_FRACTION[{j}] is not a hi in [1, 2) and a lo below 2^-53")
    if (ln2_hi * 2**42).denominator != 1:
        failures.append("LN2_HI is not on the grid of 2^-42")
    if significant_bits(step_hi) > 34:
        failures.append("LN2_STEP_HI has more than 34 bits")
    return failures


def main():
    source = pathlib.Path(sys.argv[1])
    pow_tables = (source / "src/generated/pow_tables.h").read_text()
    log_table = entries(pow_tables, "LOG_TABLE[256]")
    exp2_table = entries((source / "src/generated/fast_pow_tables.h").read_text(),
                         "EXP2_FRACTION[256]")
    ln2_hi, step_hi = constant(pow_tables, "LN2_HI"), constant(pow_tables, "LN2_STEP_HI")
    failures = table_failures(log_table, exp2_table, ln2_hi, step_hi)
    if len(log_table) != 256 or len(exp2_table) != 256:
        failures.append("a table does not have 256 entries")
    if not failures:
        print("the first phase's tables: each split, product and sum called exact is exact")
    for name, script in scripts(source):
        ok, output = evaluation.proven(script)
        if ok:
            print(f"{name}: proven")
        else:
            failures.append(f"{name}: Gappa cannot prove it: {output.strip()}")
    controls = []
    if negative_controls_asked():
        for name, script in scripts(source, tighter=4):
            controls.append((f"{name} 2^-4 tighter", [] if evaluation.proven(script)[0] else ["no"]))
        inverse, hi, lo = log_table[7]
        altered = [row[:] for row in log_table]
        altered[7] = [inverse + F(1, 2**60), hi, lo]
        controls.append(("an inverse with one more bit",
                         table_failures(altered, exp2_table, ln2_hi, step_hi)))
    return verdict(failures, controls)


if __name__ == "__main__":
    sys.exit(main())
