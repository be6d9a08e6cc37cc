# SPDX-License-Identifier: MIT
"""A typed host of the tevorlin package, using every call it offers: mypy --strict finds
nothing here (check_types.py). It is checked, not run."""
from array import array
from typing import List

import numpy
import numpy.typing

import tevorlin
from tevorlin.__main__ import main


def last_code(gamma: float) -> int:
    return tevorlin.gamma_table(gamma)[255]


def typical() -> "array[int]":
    return tevorlin.gamma_table(2.2, 16, 255, 1, 0)


def into_array(gamma: float) -> "array[int]":
    out = array("i", bytes(4 * tevorlin.TABLE_SIZE))
    return tevorlin.gamma_table(gamma, level_multiplier=4, peak_scale=200, mode=3, sub_mode=2,
                                out=out)


def into_numpy() -> "numpy.typing.NDArray[numpy.int32]":
    out = numpy.zeros(tevorlin.TABLE_SIZE, dtype=numpy.int32)
    return tevorlin.gamma_table(numpy.float32(2.2), numpy.int32(16), numpy.int64(255),
                                numpy.uint8(1), numpy.int16(0), out=out)


def settings_range() -> List[float]:
    return [tevorlin.GAMMA_MIN, tevorlin.GAMMA_MAX]


def version() -> str:
    return tevorlin.__version__


def command(arguments: List[str]) -> int:
    return main(arguments, program="user_program")
