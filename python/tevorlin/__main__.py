# SPDX-License-Identifier: MIT
"""python -m tevorlin: prints gamma tables as tevorlin-curve's text format does, reading its
options as the tool does, with the tool's messages (tests/tool/option_cases.json holds the cases
both pass)."""
from __future__ import annotations

import math
import re
import sys
from decimal import Decimal
from typing import List, Optional, Sequence

from . import TABLE_SIZE, gamma_table

USAGE = """\
usage: python -m tevorlin [--gamma G[,G...]] [--multiplier N] [--peak-scale N] [--mode N]
                          [--sub-mode N]

Prints the gamma table GeneratedGammaCurve fills for each gamma: 256 lines, each an input code
and its output code (a column per gamma), as tevorlin-curve does.

  --gamma G[,G...]  exponent from 0 to 5; several give one table each (default 2.2)
  --multiplier N    level multiplier (default 16)
  --peak-scale N    top of the curve in steps of 1/255; 255 is the full range (default 255)
  --mode N          base level count: 0 and 2 give 128, 1 gives 256, 3 takes it from
                    --sub-mode (default 1)
  --sub-mode N      in mode 3: 0, 1, 2, 3 give 64, 128, 256, 512 (default 0)
  --help            this text
"""
# Numbers as the tool reads them (std::from_chars): ASCII digits only, no spaces, underscores
# or hex; inf and nan for the library to refuse; one '+' allowed before anything but a sign.
DECIMAL = re.compile(r"-?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?", re.ASCII)
SPECIAL = re.compile(r"-?(?:inf(?:inity)?|nan(?:\([0-9A-Za-z_]*\))?)", re.ASCII | re.IGNORECASE)
WHOLE = re.compile(r"-?[0-9]+", re.ASCII)
OPTIONS = ("--gamma", "--multiplier", "--peak-scale", "--mode", "--sub-mode")
HELP = ("--help", "-h")
INT32_EXPECTED = "a whole number from -2147483648 to 2147483647"
GAMMAS_EXPECTED = "a number from 0 to 5, or several separated by commas"


class UsageError(Exception):
    pass


def without_plus(text: str) -> str:
    return text[1:] if len(text) >= 2 and text[0] == "+" and text[1] not in "+-" else text


def read_gamma(text: str) -> Optional[float]:
    """One gamma as the tool reads it, or None where it refuses the text (out of range too)."""
    text = without_plus(text)
    if SPECIAL.fullmatch(text):
        value = float(text.split("(")[0])
        return -abs(value) if text.startswith("-") else abs(value)
    if not DECIMAL.fullmatch(text):
        return None
    value = float(text)
    digits = text.lower().split("e")[0]
    if math.isinf(value) or (value == 0.0 and digits.strip("-.0")):
        return None  # beyond a double, or so small it rounds to zero
    return value


def read_gammas(text: str) -> List[float]:
    gammas: List[float] = []
    for part in text.split(","):
        value = read_gamma(part)
        if value is None:
            raise UsageError(f"invalid value for --gamma: '{text}' (expected {GAMMAS_EXPECTED})")
        if value in gammas:
            raise UsageError(f"invalid value for --gamma: '{text}' gives gamma {part} twice (a "
                             "decimal point, not a comma, separates a gamma's digits)")
        gammas.append(value)
    return gammas


def read_whole(option: str, text: str) -> int:
    digits = without_plus(text)
    value = int(digits) if WHOLE.fullmatch(digits) else None
    if value is None or not -2147483648 <= value <= 2147483647:
        raise UsageError(f"invalid value for {option}: '{text}' (expected {INT32_EXPECTED})")
    return value


def gamma_text(gamma: float) -> str:
    """A gamma as the tool writes it: std::to_chars' shortest form, fixed or scientific,
    whichever is shorter (fixed on a tie)."""
    if math.isnan(gamma) or math.isinf(gamma):
        return ("-" if math.copysign(1.0, gamma) < 0 else "") + ("nan" if math.isnan(gamma) else "inf")
    if gamma == 0.0:
        return "0"
    sign, digits, exponent = Decimal(repr(gamma)).normalize().as_tuple()
    mantissa = "".join(map(str, digits))
    point = len(mantissa) + int(exponent)  # where the decimal point falls in the digits
    if point <= 0:
        fixed = "0." + "0" * -point + mantissa
    elif point >= len(mantissa):
        fixed = mantissa + "0" * (point - len(mantissa))
    else:
        fixed = mantissa[:point] + "." + mantissa[point:]
    power = point - 1
    scientific = (mantissa[0] + ("." + mantissa[1:] if len(mantissa) > 1 else "") +
                  f"e{'-' if power < 0 else '+'}{abs(power):02d}")
    return ("-" if sign else "") + (fixed if len(fixed) <= len(scientific) else scientific)


def parse(arguments: Sequence[str]) -> Optional[dict]:
    """The options, read as tevorlin-curve reads them (each value checked where it stands, a
    later one replacing an earlier); None where help is asked for."""
    options = {"gammas": [2.2], "--multiplier": 16, "--peak-scale": 255, "--mode": 1,
               "--sub-mode": 0}
    show_help = False
    words = list(arguments)
    index = 0
    while index < len(words):
        name = words[index]
        if name == "--":  # ends the options; the command takes no other arguments
            if index + 1 < len(words):
                raise UsageError(f"unexpected argument '{words[index + 1]}'")
            break
        if len(name) < 2 or not name.startswith("-"):
            raise UsageError(f"unexpected argument '{name}'")
        value: Optional[str] = None
        if name.startswith("--") and "=" in name:
            name, value = name.split("=", 1)
        if name in HELP:
            if value is not None:
                raise UsageError(f"option {name} takes no value")
            show_help = True
        elif name in OPTIONS:
            if value is None:
                if index + 1 >= len(words):
                    raise UsageError(f"option {name} needs a value")
                index += 1
                value = words[index]
            if name == "--gamma":
                options["gammas"] = read_gammas(value)
            else:
                options[name] = read_whole(name, value)
        else:
            raise UsageError(f"unknown option '{words[index]}'")
        index += 1
    return None if show_help else options


def main(arguments: Sequence[str], program: str = "python -m tevorlin") -> int:
    """Runs the command with these arguments; returns its exit status (2: a usage error)."""
    try:
        options = parse(arguments)
        if options is None:
            sys.stdout.write(USAGE)
            return 0
        tables = []
        for gamma in options["gammas"]:
            try:
                tables.append(gamma_table(gamma, options["--multiplier"], options["--peak-scale"],
                                          options["--mode"], options["--sub-mode"]))
            except ValueError:
                raise UsageError(f"gamma {gamma_text(gamma)} is rejected (it must lie from 0 "
                                 "to 5)") from None
    except UsageError as error:
        print(f"{program}: {error}", file=sys.stderr)
        return 2
    lines = (" ".join([str(i)] + [str(table[i]) for table in tables]) for i in range(TABLE_SIZE))
    sys.stdout.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
