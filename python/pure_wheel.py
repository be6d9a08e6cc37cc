# SPDX-License-Identifier: MIT
"""The build backend (PEP 517) of the package as the build assembles it without the library,
for Debian's python3-tevorlin, which loads the system's libtevorlin0: a wheel of pure Python,
written by build_wheel.py, with the version the build gave the package."""
import runpy
from pathlib import Path

import build_wheel as writer

HERE = Path(__file__).resolve().parent


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    """Writes the wheel into wheel_directory and returns its file name."""
    version = runpy.run_path(str(HERE / "tevorlin/_version.py"))["__version__"]
    writer.main(str(HERE), version, "any", str(HERE / "LICENSE"), wheel_directory)
    return f"tevorlin-{version}-py3-none-any.whl"
