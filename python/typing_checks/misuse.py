# SPDX-License-Identifier: MIT
"""What the tevorlin package's hints must refuse: mypy --strict reports each line marked
"refused", and no other (check_types.py). It is checked, not run."""
from array import array

import numpy

import tevorlin

text: str = tevorlin.gamma_table(2.2)  # refused: a table is no str
floats: "array[float]" = tevorlin.gamma_table(2.2)  # refused: its codes are ints
tevorlin.gamma_table("2.2")  # refused: a gamma is a number
tevorlin.gamma_table(2.2, 16.0)  # refused: a level multiplier is an integer
tevorlin.gamma_table(2.2, mode="1")  # refused: so is a mode
tevorlin.gamma_table(2.2, 16, 255, 1, 0, array("i"))  # refused: out is keyword-only
tevorlin.gamma_table(2.2, out=5)  # refused: out is a buffer
code: int = tevorlin.gamma_table(2.2, out=numpy.zeros(256, numpy.int32))  # refused: out comes back
