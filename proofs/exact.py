# SPDX-License-Identifier: MIT
"""What the bound checks share: exact rationals, upper bounds on powers of two, the constants
read from the code, and how a check reports its failures and its negative controls."""
import fractions
import math
import re
import sys

F = fractions.Fraction
ULP = F(1, 2**53)             # a rounding to nearest double, relative
JUST_BELOW = 1 - F(1, 2**20)  # a negative control's factor: just below what must be covered


def up(exponent):
    """An exact upper bound on 2^exponent: itself for a whole exponent, else the double's value
    raised past its own rounding and up to a multiple of 2^-200."""
    if exponent == int(exponent):
        return F(2) ** int(exponent)
    return F(math.ceil(2.0 ** exponent * (1 + 2.0**-50) * 2**200), 2**200)


def constant(text, name):
    """The hexadecimal double a C constant or macro named `name` is given in `text`."""
    return F(float.fromhex(re.search(name + r"\s*=?\s*(0x[0-9a-fp.+-]+)", text).group(1)))


def number(text, name):
    """The decimal value a C constant named `name` is given in `text`, exactly."""
    return F(re.search(r"\b" + name + r"\s*=\s*(\d+(?:\.\d*)?);", text).group(1))


def negative_controls_asked():
    return "--negative-controls" in sys.argv[2:]


def verdict(failures, controls=()):
    """Prints every failure, and every negative control (what was altered, the check's failures
    with it) that the check let pass; 0 when there are none, else 1."""
    failures = list(failures) + [f"the check passed with {what}"
                                 for what, altered in controls if not altered]
    for failure in failures:
        print("FAILED:", failure, file=sys.stderr)
    return 1 if failures else 0
