# SPDX-License-Identifier: MIT
"""python -m tevorlin: prints gamma tables as tevorlin-curve's text format does, reading its
options as strictly as the tool does."""
from __future__ import annotations

import re
import sys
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
# Numbers as the tool reads them: ASCII digits only, no spaces, underscores or hex.
NUMBER = re.compile(r"[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?", re.ASCII)
WHOLE = re.compile(r"[+-]?[0-9]+", re.ASCII)
OPTIONS = {"--gamma": "gamma", "--multiplier": "multiplier", "--peak-scale": "peak scale",
           "--mode": "mode", "--sub-mode": "sub-mode"}


class UsageError(Exception):
    pass


def read_gammas(text: str) -> List[float]:
    gammas: List[float] = []
    for part in text.split(","):
        if not NUMBER.fullmatch(part):
            raise UsageError(f"--gamma: '{text}' is not a number or a list of numbers")
        value = float(part)
        if value in gammas:
            raise UsageError(f"--gamma: gamma {part} twice")
        gammas.append(value)
    return gammas


def read_whole(option: str, text: str) -> int:
    value = int(text) if WHOLE.fullmatch(text) else None
    if value is None or not -2147483648 <= value <= 2147483647:
        raise UsageError(f"{option}: '{text}' is not a whole number from -2147483648 to "
                         "2147483647")
    return value


def parse(arguments: Sequence[str]) -> Optional[dict]:
    values = {"--gamma": "2.2", "--multiplier": "16", "--peak-scale": "255", "--mode": "1",
              "--sub-mode": "0"}
    words = list(arguments)
    while words:
        word = words.pop(0)
        if word == "--help":
            return None
        name, equals, value = word.partition("=")
        if name not in OPTIONS:
            raise UsageError(f"unknown option '{word}'" if word.startswith("-")
                             else f"unexpected argument '{word}'")
        if not equals:
            if not words:
                raise UsageError(f"{name} needs a value")
            value = words.pop(0)
        values[name] = value
    settings = {option: read_whole(option, values[option]) for option in
                ("--multiplier", "--peak-scale", "--mode", "--sub-mode")}
    return {"gammas": read_gammas(values["--gamma"]), **settings}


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
            except ValueError as error:
                raise UsageError(str(error)) from None
    except UsageError as error:
        print(f"{program}: {error}", file=sys.stderr)
        return 2
    lines = (" ".join([str(i)] + [str(table[i]) for table in tables]) for i in range(TABLE_SIZE))
    sys.stdout.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
