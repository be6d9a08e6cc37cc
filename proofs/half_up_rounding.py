# SPDX-License-Identifier: MIT
"""The rounding's shortcut (roundLanes and roundLanesInRange in src/fast/curve_kernels.h):
where every lane is at least b = 0.5, roundHalfUp(v) is trunc(fl(v + a)) for a = 0.5, the sum
rounded once to nearest (held at INT32_MAX in roundLanes, which takes values up to 2^31).

The argument. Let v >= 1/2 be a double of a binade [2^k, 2^(k+1)), k >= -1, below 2^31, n its
integer part and f = v - n. Its unit in the last place divides 1/2, so v + 1/2 is a multiple of
it: below 2^(k+1) it is a double, the sum is exact, and trunc(v + 1/2) = n + [f >= 1/2], which
is roundHalfUp(v). From 2^(k+1) on, v lies in [2^(k+1) - 1/2, 2^(k+1)), so roundHalfUp(v) =
2^(k+1), a whole number as k >= -1; the exact sum lies in [2^(k+1), 2^(k+1) + 1/2), both ends
doubles, so its rounding lies in [2^(k+1), 2^(k+1) + 1/2] and truncates to 2^(k+1). Below 1/2
it fails: v = 1/2 - 2^-54 sums to the tie 1 - 2^-54, which rounds to 1.

The check reads b, a and the hold from the code, and then verifies: the argument's conditions
in doubles at every binade from b's to 2^31, exactly (a is a multiple of every unit there, and
b's binade starts at or above 1/2); the rule itself at each binade's edges in doubles; and the
rule exhaustively on every value of every binade from 2^-8 to 2^13 at 14 bits of precision
(the same argument with a unit of 2^-13 at 1), from b on. Negative controls: the bound 1/4, the
addend 3/4 or 1/2 + 2^-14, or no hold, must fail.

    half_up_rounding.py SOURCE_DIR [--negative-controls]
"""
import math
import pathlib
import re
import sys

from exact import F, negative_controls_asked, verdict

INT32_MAX = 2**31 - 1


def rounded(x, precision):
    """x rounded to nearest, ties to even, at `precision` significant bits (x > 0)."""
    exponent = math.floor(math.log2(x))
    while F(2) ** exponent > x:
        exponent -= 1
    while F(2) ** (exponent + 1) <= x:
        exponent += 1
    unit = F(2) ** (exponent - precision + 1)
    scaled = x / unit
    whole = math.floor(scaled)
    rest = scaled - whole
    if rest > F(1, 2) or (rest == F(1, 2) and whole % 2 == 1):
        whole += 1
    return whole * unit


def half_up(v):
    """roundHalfUp(v) for v >= 0, before the hold."""
    whole = math.floor(v)
    return whole if whole + F(1, 2) > v else whole + 1


def shortcut(source):
    """The bound b, the addend a and the hold of each function's shortcut, as the code has them."""
    text = (source / "src/fast/curve_kernels.h").read_text()
    found = {}
    for name in ("roundLanes", "roundLanesInRange"):
        begin = text.index(f"TEVORLIN_ALWAYS_INLINE {'bool' if name == 'roundLanes' else 'void'} "
                           f"{name}(")
        code = " ".join(text[begin:text.index("\n}\n", begin)].split())
        match = re.search(r"if \(V::allAtLeast\(v, V::set\(([\d.]+)\)\)\) \{ V::storeInts\(codes, "
                          r"V::truncate\((V::min\()?V::add\(v, V::set\(([\d.]+)\)\)"
                          r"(?:, V::set\(([\d.]+)\)\))?\)\);", code)
        if match is None:
            raise ValueError(f"{name} no longer takes its shortcut as checked")
        hold = F(match.group(4)) if match.group(2) else None
        found[name] = {"b": F(match.group(1)), "a": F(match.group(3)), "hold": hold,
                       "top": F(2**31) if name == "roundLanes" else F(INT32_MAX)}
    return found


def failures_of(rule):
    """Where trunc(fl(v + a)), held, is not roundHalfUp(v) for v from b to the rule's top."""
    b, a, hold, top = rule["b"], rule["a"], rule["hold"], rule["top"]
    limit = F(INT32_MAX) if hold is None else hold
    failures = []

    def result(v, precision=53):
        total = rounded(v + a, precision)
        return math.floor(min(total, hold) if hold is not None else total)

    # the argument's conditions, binade by binade in doubles
    first = math.floor(math.log2(b))
    if F(2) ** first < F(1, 2):
        failures.append(f"the bound {b} reaches below 1/2, where the sum may round up to 1")
    for k in range(max(first, -1), 31):
        unit = F(2) ** (k - 52)
        if (a / unit).denominator != 1 or a < 0:
            failures.append(f"the addend {a} is not a multiple of the unit of [2^{k}, 2^{k + 1})")
            break
    # the rule at each binade's edges, in doubles
    for k in range(first - 1, 31):
        unit = F(2) ** (k - 52)
        start = F(2) ** k
        for v in (start, start + unit, 2 * start - a - unit, 2 * start - a, 2 * start - unit,
                  start + F(1, 2), start + F(1, 2) - unit, 2 * start - F(1, 2) - unit):
            if b <= v < top and result(v) != min(half_up(v), INT32_MAX):
                failures.append(f"v = {float(v)!r} rounds to {result(v)}, not "
                                f"{min(half_up(v), INT32_MAX)}")
    # the top of the range: the sum held, or below 2^31 where no hold is needed
    if result(top - F(1, 2**21)) > limit or result(top - F(1, 2**21)) >= 2**31:
        failures.append(f"the sum passes INT32_MAX below {top}")
    # the rule at every value of 14-bit binades from 2^-8 to 2^13, held at 2^13 - 1, in whole
    # units of 2^-21 (the smallest binade's)
    precision, low, high = 14, -8, 13
    scale = 2 ** (precision - 1 - low)
    if ((a * scale).denominator, (b * scale).denominator) != (1, 1):
        failures.append(f"the addend {a} or the bound {b} is finer than the model's unit")
        return failures
    addend, bound, model_hold = int(a * scale), b * scale, 2**high - 1
    for k in range(low, high):
        unit = 2 ** (k - low)
        for step in range(2 ** (precision - 1)):
            v = 2 ** (k - low + precision - 1) + step * unit  # 2^k (1 + step 2^-13)
            if v < bound:
                continue
            total = v + addend
            spare = max(total.bit_length() - precision, 0)  # bits below the sum's last place
            whole, rest = divmod(total, 2**spare)
            if 2 * rest > 2**spare or (2 * rest == 2**spare and whole % 2 == 1):
                whole += 1
            got = min((whole << spare) // scale, model_hold)
            whole_part, fraction = divmod(v, scale)
            expected = min(whole_part + (1 if 2 * fraction >= scale else 0), model_hold)
            if got != expected:
                failures.append(f"at 14 bits, v = {v / scale!r} rounds to {got}, not {expected}")
                return failures
    return failures


def main():
    rules = shortcut(pathlib.Path(sys.argv[1]))
    failures = []
    for name, rule in rules.items():
        print(f"{name}: trunc(v + {rule['a']}) where v >= {rule['b']}, held at {rule['hold']}")
        failures += [f"{name}: {failure}" for failure in failures_of(rule)]
    controls = []
    if negative_controls_asked():
        rule = rules["roundLanes"]
        controls = [
            ("the bound 1/4", failures_of({**rule, "b": F(1, 4)})),
            ("the addend 3/4", failures_of({**rule, "a": F(3, 4)})),
            ("the addend 1/2 + 2^-14", failures_of({**rule, "a": F(1, 2) + F(1, 2**14)})),
            ("no hold up to 2^31", failures_of({**rule, "hold": None})),
        ]
    return verdict(failures, controls)


if __name__ == "__main__":
    sys.exit(main())
