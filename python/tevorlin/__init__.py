# SPDX-License-Identifier: MIT
"""Tevorlin's gamma tables: 256 signed 32-bit output codes, one per 8-bit input code, from five
settings, computed by the Tevorlin library that this package carries.

    >>> import tevorlin
    >>> table = tevorlin.gamma_table(2.2)
    >>> table[12], table[13], table[255]
    (12, 14, 4060)
"""
from ._library import GAMMA_MAX, GAMMA_MIN, TABLE_SIZE, gamma_table
from ._version import __version__

__all__ = ["GAMMA_MAX", "GAMMA_MIN", "TABLE_SIZE", "__version__", "gamma_table"]
