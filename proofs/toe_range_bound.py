# SPDX-License-Identifier: MIT
"""The toe segment's range bound (SegmentCodes in src/fast/curve_kernels.h): where its bound
B on the call's values is below its limit, every value the vector code makes lies within
+-(2^31 - 1), so that the rounding needs no range check and t + 1 cannot pass INT32_MAX.

With r in [0, 1], each value is the code's expression of r, powerOffset + 1, powerOffset,
peakValue and an addend h, each operation rounded once (a relative 2^-53, or for a result
below the normal range an absolute 2^-1075): |value| <= (S (1 + u)^(n - 1) + h)(1 + u) + d
for S = (|powerOffset + 1| + |powerOffset|) |peakValue| and n operations. B is S times the
code's factor c plus its addend k, with its own m roundings, each at least x (1 - u) - d:
B >= (S c (1 - u)^(m - 1) + k)(1 - u) - m d. Both read from the code, exactly; so for every
S >= 0, |value| <= B when c (1 - u)^m >= (1 + u)^n and k (1 - u) - h (1 + u) > (m + 1) d.
The limit itself must not pass 2^31 - 1. Negative controls: the factor 1 or one just below
(1 + u)^n / (1 - u)^m, the addend 0.5, or the limit 2^31, must fail.

    toe_range_bound.py SOURCE_DIR [--negative-controls]
"""
import pathlib
import re
import sys

from exact import F, ULP, negative_controls_asked, verdict

TINY = F(1, 2**1075)  # the absolute error of a rounding below the normal range
INT32_MAX = 2**31 - 1


def segment_codes(source):
    """The factor c, addend k, limit and roundings m of the bound; the addend h and roundings
    n of the values, as SegmentCodes computes them."""
    text = (source / "src/fast/curve_kernels.h").read_text()
    begin = text.index("struct SegmentCodes {")
    code = " ".join(text[begin:text.index("\n};", begin)].split())
    code = re.sub(r"\(\s+", "(", re.sub(r"\s+\)", ")", code))  # as the formatter breaks lines
    bound = re.search(
        r"withinInt32\(\(absoluteValue\(segment\.powerOffset \+ 1\.0\) \+ "
        r"absoluteValue\(segment\.powerOffset\)\) \* absoluteValue\(segment\.peakValue\) \* "
        r"\(1\.0 \+ (0x[0-9a-fp.+-]+)\) \+ ([\d.]+) < ([\d.]+)\)", code)
    value = re.search(r"const Doubles value = (.*?);", code).group(1)
    if bound is None or value != ("V::add(V::mul(V::sub(V::mul(r, offsetPlusOne), offset), "
                                  "peak), V::set(0.5))"):
        raise ValueError("SegmentCodes no longer computes its bound or its values as checked")
    factor = 1 + F(float.fromhex(bound.group(1)))
    # the bound: + and * and * and + ; the value: its V:: operations
    return {"c": factor, "k": F(bound.group(2)), "limit": F(bound.group(3)), "m": 4,
            "h": F(1, 2), "n": len(re.findall(r"V::(?:add|sub|mul)\(", value))}


def failures_of(codes):
    failures = []
    if codes["c"] * (1 - ULP) ** codes["m"] < (1 + ULP) ** codes["n"]:
        failures.append(f"the factor {codes['c']} does not cover {codes['m']} + {codes['n']} "
                        "roundings")
    if codes["k"] * (1 - ULP) - codes["h"] * (1 + ULP) <= (codes["m"] + 1) * TINY:
        failures.append(f"the addend {codes['k']} does not cover the value's {codes['h']}")
    if codes["limit"] > INT32_MAX:
        failures.append(f"the limit {codes['limit']} passes 2^31 - 1")
    return failures


def main():
    codes = segment_codes(pathlib.Path(sys.argv[1]))
    print(f"toe range bound: factor 1 + {float(codes['c'] - 1):.3g} against "
          f"{codes['m']} + {codes['n']} roundings, addend {codes['k']}, limit {codes['limit']}")
    controls = []
    if negative_controls_asked():
        controls = [
            ("the factor 1", failures_of({**codes, "c": F(1)})),
            ("the factor just below the roundings'",
             failures_of({**codes, "c": (1 + ULP) ** codes["n"] / (1 - ULP) ** codes["m"]
                          - F(1, 2**120)})),
            ("the addend 0.5", failures_of({**codes, "k": F(1, 2)})),
            ("the limit 2^31", failures_of({**codes, "limit": F(2**31)})),
        ]
    return verdict(failures_of(codes), controls)


if __name__ == "__main__":
    sys.exit(main())
