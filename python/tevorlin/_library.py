# SPDX-License-Identifier: MIT
"""The library's one function through ctypes, with every argument checked first: ctypes would
otherwise wrap an integer beyond 32 bits and take True for 1."""
from __future__ import annotations

import ctypes
import math
import os
import sys
from array import array
from pathlib import Path
from typing import Any, Optional

from ._version import __version__

TABLE_SIZE = 256
GAMMA_MIN = 0.0
GAMMA_MAX = 5.0
INT32_MIN = -2147483648
INT32_MAX = 2147483647

_Table = ctypes.c_int32 * TABLE_SIZE


def _library_path() -> Path:
    """The library inside the package: tevorlin.dll on Windows, libtevorlin.so.0 elsewhere."""
    name = "tevorlin.dll" if sys.platform == "win32" else "libtevorlin.so.0"
    return Path(__file__).resolve().parent / name


def _load() -> Any:
    path = os.environ.get("TEVORLIN_LIBRARY") or str(_library_path())
    try:
        library = ctypes.CDLL(path)
    except OSError as error:
        raise ImportError(f"tevorlin: cannot load {path}: {error}") from error
    function = library.GeneratedGammaCurve
    function.restype = ctypes.c_int32
    function.argtypes = [ctypes.c_void_p, ctypes.c_double, ctypes.c_int32, ctypes.c_int32,
                         ctypes.c_int32, ctypes.c_int32]
    return function


_generated_gamma_curve = _load()


def _whole(name: str, value: object) -> int:
    if isinstance(value, bool) or not isinstance(value, int):
        raise TypeError(f"{name} must be an int, not {type(value).__name__}")
    if not INT32_MIN <= value <= INT32_MAX:
        raise ValueError(f"{name} must be a whole number from {INT32_MIN} to {INT32_MAX}, "
                         f"not {value}")
    return value


def _table_of(out: Any) -> Any:
    """A ctypes view of out, which must be a writable buffer of 256 int32."""
    try:
        view = memoryview(out)
    except TypeError:
        raise TypeError(f"out must be a writable buffer of {TABLE_SIZE} int32, "
                        f"not {type(out).__name__}") from None
    with view:
        fits = (not view.readonly and view.c_contiguous and view.itemsize == 4
                and view.format.lstrip("@=<") in ("i", "l") and view.nbytes == 4 * TABLE_SIZE)
    if not fits:
        raise TypeError(f"out must be a writable buffer of {TABLE_SIZE} int32 "
                        "(an array('i') or a NumPy int32 array, say)")
    return _Table.from_buffer(out)


def gamma_table(gamma: float, level_multiplier: int = 16, peak_scale: int = 255, mode: int = 1,
                sub_mode: int = 0, *, out: Optional[Any] = None) -> Any:
    """The table GeneratedGammaCurve fills for these settings: 256 output codes, as an
    array('i'), or in out (a writable buffer of 256 int32, such as an array('i') or a NumPy
    int32 array), which is filled in place and returned.

    Raises ValueError for a gamma that is NaN or outside 0 to 5 and for an integer setting
    beyond int32, TypeError (naming the parameter) for an argument of another type.
    """
    if isinstance(gamma, bool) or not isinstance(gamma, (int, float)):
        raise TypeError(f"gamma must be a float, not {type(gamma).__name__}")
    gamma = float(gamma)
    if math.isnan(gamma) or not GAMMA_MIN <= gamma <= GAMMA_MAX:
        raise ValueError(f"gamma {gamma!r} is rejected (it must lie from 0 to 5)")
    settings = [_whole("level_multiplier", level_multiplier), _whole("peak_scale", peak_scale),
                _whole("mode", mode), _whole("sub_mode", sub_mode)]
    if out is None:
        result = array("i", bytes(4 * TABLE_SIZE))
        _generated_gamma_curve(_Table.from_buffer(result), gamma, *settings)
        return result
    _generated_gamma_curve(_table_of(out), gamma, *settings)
    return out
