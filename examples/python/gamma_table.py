#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints a Tevorlin gamma table, as tevorlin-curve prints it, through the tevorlin package
(pip install the wheel of your platform first; docs/python.md).

    python3 gamma_table.py [GAMMA [MULTIPLIER [PEAK_SCALE [MODE [SUB_MODE]]]]]

The settings default to the typical call (2.2 16 255 1 0) and are read as strictly as the tool
reads them.
"""
import sys

from tevorlin.__main__ import main

OPTIONS = ["--gamma", "--multiplier", "--peak-scale", "--mode", "--sub-mode"]

if __name__ == "__main__":
    arguments = sys.argv[1:]
    if arguments[:1] in (["-h"], ["--help"]):
        print(__doc__.strip())
        sys.exit(0)
    if len(arguments) > len(OPTIONS):
        print("usage: gamma_table.py [GAMMA [MULTIPLIER [PEAK_SCALE [MODE [SUB_MODE]]]]]",
              file=sys.stderr)
        sys.exit(2)
    sys.exit(main([f"{option}={value}" for option, value in zip(OPTIONS, arguments)],
                  program="gamma_table"))
