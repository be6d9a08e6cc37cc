# SPDX-License-Identifier: MIT
"""python -m tevorlin: prints gamma tables as tevorlin-curve's text format does, reading its
options as the tool does, with the tool's messages and exit statuses (tests/tool/option_cases.json
holds the cases both pass) and the tool's help text, less the options the module lacks."""
from __future__ import annotations

import errno
import math
import os
import re
import signal
import sys
from dataclasses import dataclass, field
from decimal import Decimal
from pathlib import Path
from typing import List, Optional, Sequence

from . import TABLE_SIZE, __version__, gamma_table

TOOL = "tevorlin-curve"
EXIT_FAILED = 1     # the output could not be written
EXIT_BAD_USAGE = 2  # a bad option or value

# Numbers as the tool reads them (std::from_chars): ASCII digits only, no spaces, underscores
# or hex; inf and nan for the library to refuse; one '+' allowed before anything but a sign.
DECIMAL = re.compile(r"-?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?", re.ASCII)
SPECIAL = re.compile(r"-?(?:inf(?:inity)?|nan(?:\([0-9A-Za-z_]*\))?)", re.ASCII | re.IGNORECASE)
WHOLE = re.compile(r"-?[0-9]+", re.ASCII)
OPTIONS = ("--gamma", "--multiplier", "--peak-scale", "--mode", "--sub-mode")
HELP = ("--help", "-h")
VERSION = "--version"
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
    """An int32 as the tool reads it; any number of leading zeros, but no more than ten digits
    after them (int() refuses the longest texts, and none of them fits)."""
    digits = without_plus(text)
    significant = digits.lstrip("-").lstrip("0") or "0"
    value = (int(digits[:1] + significant if digits.startswith("-") else significant)
             if WHOLE.fullmatch(digits) and len(significant) <= 10 else None)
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


@dataclass
class Options:
    """What the command line asks for; the defaults are the typical call."""
    gammas: List[float] = field(default_factory=lambda: [2.2])
    multiplier: int = 16
    peak_scale: int = 255
    mode: int = 1
    sub_mode: int = 0
    show_help: bool = False
    show_version: bool = False


def parse(arguments: Sequence[str]) -> Options:
    """The options, read as tevorlin-curve reads them (each value checked where it stands, a
    later one replacing an earlier)."""
    options = Options()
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
        if name in HELP or name == VERSION:
            if value is not None:
                raise UsageError(f"option {name} takes no value")
            if name == VERSION:
                options.show_version = True
            else:
                options.show_help = True
        elif name in OPTIONS:
            if value is None:
                if index + 1 >= len(words):
                    raise UsageError(f"option {name} needs a value")
                index += 1
                value = words[index]
            if name == "--gamma":
                options.gammas = read_gammas(value)
            elif name == "--multiplier":
                options.multiplier = read_whole(name, value)
            elif name == "--peak-scale":
                options.peak_scale = read_whole(name, value)
            elif name == "--mode":
                options.mode = read_whole(name, value)
            else:
                options.sub_mode = read_whole(name, value)
        else:
            raise UsageError(f"unknown option '{words[index]}'")
        index += 1
    return options


def usage(program: str) -> str:
    """tevorlin-curve's help text (curve_usage.txt, which the tool is built from) as it applies
    here: each entry that names an option the module lacks left out, with the sections it
    empties, and the program's name put for the tool's."""
    known = set(OPTIONS + HELP) | {VERSION}
    text = (Path(__file__).resolve().parent / "curve_usage.txt").read_text(encoding="utf-8")
    kept: List[str] = []
    for paragraph in text.rstrip("\n").split("\n\n"):
        lines = paragraph.split("\n")
        if not lines[0].endswith(":"):  # a paragraph of prose, not a section of entries
            kept.append(paragraph)
            continue
        entries: List[List[str]] = []
        for line in lines[1:]:  # an entry: its first line indented two spaces, the rest more
            if line.startswith("  ") and not line.startswith("   "):
                entries.append([])
            entries[-1].append(line)
        entries = [entry for entry in entries
                   if set(re.findall(r"(?<![\w-])--?[a-z][a-z-]*", " ".join(entry))) <= known]
        if entries:
            kept.append("\n".join([lines[0]] + [line for entry in entries for line in entry]))
    return "\n\n".join(kept).replace(TOOL, program) + "\n"


def write_output(text: str) -> None:
    """Writes text on standard output and flushes it; OSError where that fails. A stream that
    failed is pointed at the null device, so that Python's flush at exit does not fail again."""
    if sys.stdout is None:  # started with its standard output closed
        raise OSError(errno.EBADF, os.strerror(errno.EBADF))
    try:
        sys.stdout.write(text)
        sys.stdout.flush()
    except OSError:
        try:
            null = os.open(os.devnull, os.O_WRONLY)
            os.dup2(null, sys.stdout.fileno())
            os.close(null)
        except (OSError, ValueError):  # no file behind the stream: nothing flushes at exit
            pass
        raise


def main(arguments: Sequence[str], program: str = "python -m tevorlin") -> int:
    """Runs the command with these arguments; returns its exit status (1: the output could not
    be written, 2: a usage error), as tevorlin-curve does."""
    try:
        options = parse(arguments)
        if options.show_help:
            output = usage(program)
        elif options.show_version:
            output = f"{program} {__version__}\n"
        else:
            tables = []
            for gamma in options.gammas:
                try:
                    tables.append(gamma_table(gamma, options.multiplier, options.peak_scale,
                                              options.mode, options.sub_mode))
                except ValueError:
                    raise UsageError(f"gamma {gamma_text(gamma)} is rejected (it must lie from "
                                     "0 to 5)") from None
            lines = (" ".join([str(i)] + [str(table[i]) for table in tables])
                     for i in range(TABLE_SIZE))
            output = "\n".join(lines) + "\n"
    except UsageError as error:
        print(f"{program}: {error}", file=sys.stderr)
        return EXIT_BAD_USAGE
    try:
        write_output(output)
    except OSError as error:
        print(f"{program}: write error: {error.strerror or error}", file=sys.stderr)
        return EXIT_FAILED
    return 0


if __name__ == "__main__":
    if hasattr(signal, "SIGPIPE"):  # a closed pipe ends the command quietly, as it ends the tool
        signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    sys.exit(main(sys.argv[1:]))
