#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints a Tevorlin gamma table, as `tevorlin-curve` prints it, through ctypes.

    gamma_table.py [GAMMA [MULTIPLIER [PEAK_SCALE [MODE [SUB_MODE]]]]]

The settings default to the typical call (2.2 16 255 1 0). The library is the one named by
TEVORLIN_LIBRARY, otherwise tevorlin.dll on Windows and libtevorlin.so.0 elsewhere.
"""
import ctypes
import os
import sys

TABLE_SIZE = 256


def load_library():
    default = "tevorlin.dll" if sys.platform == "win32" else "libtevorlin.so.0"
    name = os.environ.get("TEVORLIN_LIBRARY", default)
    # Windows' Python no longer searches the current folder for DLLs: look there, then beside
    # this script, before the system's own places.
    if sys.platform == "win32" and os.path.dirname(name) == "":
        for folder in (os.getcwd(), os.path.dirname(os.path.abspath(__file__))):
            if os.path.exists(os.path.join(folder, name)):
                name = os.path.join(folder, name)
                break
    library = ctypes.CDLL(name)  # cdecl on every platform
    function = library.GeneratedGammaCurve
    function.argtypes = [ctypes.POINTER(ctypes.c_int32), ctypes.c_double, ctypes.c_int32,
                         ctypes.c_int32, ctypes.c_int32, ctypes.c_int32]
    function.restype = ctypes.c_int32
    return function


def gamma_table(generate, gamma, multiplier, peak_scale, mode, sub_mode):
    """The 256 output codes; ValueError when the library rejects the gamma."""
    table = (ctypes.c_int32 * TABLE_SIZE)()
    status = generate(table, gamma, multiplier, peak_scale, mode, sub_mode)
    if status != 0:
        raise ValueError(f"gamma {gamma} is rejected (it must lie from 0 to 5), status {status}")
    return list(table)


INT32_MIN, INT32_MAX = -(2**31), 2**31 - 1
SETTING_NAMES = ("MULTIPLIER", "PEAK_SCALE", "MODE", "SUB_MODE")


def int32_setting(name, text):
    """The setting as an int32; ValueError, as the tool words it, for any other text."""
    try:
        value = int(text)
    except ValueError:
        value = None
    if value is None or not INT32_MIN <= value <= INT32_MAX:
        raise ValueError(f"invalid value for {name}: '{text}' (expected a whole number from "
                         f"{INT32_MIN} to {INT32_MAX})")
    return value


def main(argv):
    if len(argv) > 5:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    defaults = ["2.2", "16", "255", "1", "0"]
    values = argv + defaults[len(argv):]
    try:
        gamma = float(values[0])
        # ctypes would wrap a larger integer modulo 2^32 without a word.
        multiplier, peak_scale, mode, sub_mode = (
            int32_setting(name, text) for name, text in zip(SETTING_NAMES, values[1:]))
        table = gamma_table(load_library(), gamma, multiplier, peak_scale, mode, sub_mode)
    except (ValueError, OSError) as error:
        print(f"gamma_table.py: {error}", file=sys.stderr)
        return 2
    sys.stdout.write("".join(f"{i} {code}\n" for i, code in enumerate(table)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
