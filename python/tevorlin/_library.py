# SPDX-License-Identifier: MIT
"""The library's one function through ctypes, with every argument checked first: ctypes would
otherwise wrap an integer beyond 32 bits and take True for 1."""
from __future__ import annotations

import ctypes
import math
import numbers
import operator
import os
import sys
from array import array
from pathlib import Path
from typing import Callable, Optional, Sized, SupportsFloat, SupportsIndex, TypeVar, overload

TABLE_SIZE = 256
GAMMA_MIN = 0.0
GAMMA_MAX = 5.0
INT32_MIN = -2147483648
INT32_MAX = 2147483647

_Table = ctypes.c_int32 * TABLE_SIZE
_Out = TypeVar("_Out", bound=Sized)  # a buffer, as typing can say it before Python 3.12
# GeneratedGammaCurve(table, gamma, levelMultiplier, peakScale, mode, subMode) -> status
_Function = Callable[["ctypes.Array[ctypes.c_int32]", float, int, int, int, int], int]


def _library_path() -> str:
    """The library inside the package (tevorlin.dll on Windows, libtevorlin.so.0 elsewhere),
    or where it is missing, as in Debian's python3-tevorlin, the system's by its soname."""
    name = "tevorlin.dll" if sys.platform == "win32" else "libtevorlin.so.0"
    inside = Path(__file__).resolve().parent / name
    return str(inside) if inside.exists() else name


def _load() -> _Function:
    path = os.environ.get("TEVORLIN_LIBRARY") or _library_path()
    try:
        library = ctypes.CDLL(path)
    except OSError as error:
        raise ImportError(f"tevorlin: cannot load {path}: {error}") from error
    function = library.GeneratedGammaCurve
    function.restype = ctypes.c_int32
    function.argtypes = [ctypes.c_void_p, ctypes.c_double, ctypes.c_int32, ctypes.c_int32,
                         ctypes.c_int32, ctypes.c_int32]
    loaded: _Function = function
    return loaded


_generated_gamma_curve = _load()


def _shown(value: int) -> str:
    """value as a message shows it: in full up to 64 bits (str() refuses the longest)."""
    return str(value) if value.bit_length() <= 64 else f"an integer of {value.bit_length()} bits"


def _whole(name: str, value: object) -> int:
    """value as an int32: any integer (NumPy's too) but a bool; ValueError beyond int32."""
    if isinstance(value, bool) or not isinstance(value, numbers.Integral):
        raise TypeError(f"{name} must be an integer, not {type(value).__name__}")
    whole = operator.index(value)
    if not INT32_MIN <= whole <= INT32_MAX:
        raise ValueError(f"{name} must be a whole number from {INT32_MIN} to {INT32_MAX}, "
                         f"not {_shown(whole)}")
    return whole


def _gamma(value: object) -> float:
    """value as a double: any real number (NumPy's too) but a bool; ValueError outside 0 to 5."""
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise TypeError(f"gamma must be a real number, not {type(value).__name__}")
    try:
        gamma = float(value)
    except OverflowError:  # an integer or fraction beyond a double
        raise ValueError("gamma beyond a double is rejected (it must lie from 0 to 5)") from None
    if math.isnan(gamma) or not GAMMA_MIN <= gamma <= GAMMA_MAX:
        raise ValueError(f"gamma {gamma!r} is rejected (it must lie from 0 to 5)")
    return gamma


def _table_of(out: object) -> ctypes.Array[ctypes.c_int32]:
    """A ctypes view of out, which must be a writable buffer of 256 int32."""
    try:
        view = memoryview(out)  # type: ignore[arg-type]  # a buffer is what is asked for
    except TypeError:
        raise TypeError(f"out must be a writable buffer of {TABLE_SIZE} int32, "
                        f"not {type(out).__name__}") from None
    with view:
        fits = (not view.readonly and view.c_contiguous and view.itemsize == 4
                and view.format.lstrip("@=<") in ("i", "l") and view.nbytes == 4 * TABLE_SIZE)
    if not fits:
        raise TypeError(f"out must be a writable buffer of {TABLE_SIZE} int32 "
                        "(an array('i') or a NumPy int32 array, say)")
    return _Table.from_buffer(out)  # type: ignore[arg-type]


@overload
def gamma_table(gamma: SupportsFloat, level_multiplier: SupportsIndex = 16,
                peak_scale: SupportsIndex = 255, mode: SupportsIndex = 1,
                sub_mode: SupportsIndex = 0, *, out: None = None) -> array[int]: ...


@overload
def gamma_table(gamma: SupportsFloat, level_multiplier: SupportsIndex = 16,
                peak_scale: SupportsIndex = 255, mode: SupportsIndex = 1,
                sub_mode: SupportsIndex = 0, *, out: _Out) -> _Out: ...


def gamma_table(gamma: SupportsFloat, level_multiplier: SupportsIndex = 16,
                peak_scale: SupportsIndex = 255, mode: SupportsIndex = 1,
                sub_mode: SupportsIndex = 0, *, out: Optional[object] = None) -> object:
    """The table GeneratedGammaCurve fills for these settings: 256 output codes, as an
    array('i'), or in out (a writable buffer of 256 int32, such as an array('i') or a NumPy
    int32 array), which is filled in place and returned.

    gamma may be any real number (a NumPy float too), the others any integer (NumPy's too);
    True and False are refused. Raises ValueError for a gamma that is NaN or outside 0 to 5
    and for an integer setting beyond int32, TypeError (naming the parameter) for an argument
    of another type.
    """
    checked_gamma = _gamma(gamma)
    settings = [_whole("level_multiplier", level_multiplier), _whole("peak_scale", peak_scale),
                _whole("mode", mode), _whole("sub_mode", sub_mode)]
    if out is None:
        result = array("i", bytes(4 * TABLE_SIZE))
        _generated_gamma_curve(_Table.from_buffer(result), checked_gamma, *settings)
        return result
    _generated_gamma_curve(_table_of(out), checked_gamma, *settings)
    return out
