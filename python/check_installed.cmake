# SPDX-License-Identifier: MIT
# The wheel as a user takes it: installed offline into a fresh virtual environment inside the
# build tree (which sees the system's pytest and NumPy), then tested there with pytest.
#   PYTHON  an interpreter with pytest and venv
#   WHEEL (the wheel, or the folder of the one wheel), VENV, TESTS (python/tests), TOOL
#   (tevorlin-curve), SOURCE (the checkout)
cmake_minimum_required(VERSION 3.25)
include("${SOURCE}/tests/run_command.cmake")
if(IS_DIRECTORY "${WHEEL}")
    file(GLOB WHEEL "${WHEEL}/*.whl")
endif()
file(REMOVE_RECURSE "${VENV}")
run("${PYTHON}" -m venv --system-site-packages "${VENV}")
set(ENV{PIP_DISABLE_PIP_VERSION_CHECK} 1)
run("${VENV}/bin/python" -m pip install --quiet --no-index --no-deps "${WHEEL}")
set(ENV{PYTHONDONTWRITEBYTECODE} 1)
set(ENV{TEVORLIN_CURVE} "${TOOL}")
set(ENV{TEVORLIN_SOURCE_DIR} "${SOURCE}")
# From inside the environment, so that tests import the installed package, not the sources.
run("${VENV}/bin/python" -m pytest -q -p no:cacheprovider --rootdir "${VENV}" "${TESTS}")
