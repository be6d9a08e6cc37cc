# SPDX-License-Identifier: MIT
"""The installed tevorlin package: the reference sweep's committed digests through it, the
reference examples, every input it must refuse, a caller's buffer, and python -m tevorlin
against tevorlin-curve (TEVORLIN_CURVE names the tool, TEVORLIN_SOURCE_DIR the checkout)."""
import json
import os
import re
import signal
import subprocess
import sys
from array import array
from pathlib import Path

import pytest

import tevorlin

SOURCE = Path(os.environ.get("TEVORLIN_SOURCE_DIR", Path(__file__).resolve().parents[2]))
TOOL = os.environ.get("TEVORLIN_CURVE")

# The reference sweep's settings, as the C and JavaScript tests read them too: g / 100 for g
# up to "hundredths", then the further gammas (1.9, the double after it, 5).
SWEEP = json.loads((SOURCE / "support/reference_sweep.json").read_text())
MODES = [tuple(pair) for pair in SWEEP["modes"]]
MULTIPLIERS = SWEEP["multipliers"]
PEAK_SCALES = SWEEP["peakScales"]
SWEEP_GAMMAS = [g / 100 for g in range(SWEEP["hundredths"] + 1)] + SWEEP["moreGammas"]


def fnv1a(digest, table):
    """FNV-1a, 64-bit, over each entry's four bytes in little-endian order."""
    entries = array("i", table)
    if sys.byteorder == "big":
        entries.byteswap()
    for byte in entries.tobytes():
        digest = ((digest ^ byte) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return digest


def test_reference_sweep_reproduces_the_committed_digests():
    expected = (SOURCE / "tests/golden/sweep_digests.txt").read_text().splitlines()
    lines = []
    out = array("i", bytes(1024))
    for mode, sub_mode in MODES:
        for multiplier in MULTIPLIERS:
            for peak in PEAK_SCALES:
                digest = 0xCBF29CE484222325
                for gamma in SWEEP_GAMMAS:
                    tevorlin.gamma_table(gamma, multiplier, peak, mode, sub_mode, out=out)
                    digest = fnv1a(digest, out)
                lines.append(f"mode {mode}/{sub_mode} multiplier {multiplier} peakScale {peak}: "
                             f"{digest:016x}")
    assert lines == expected


@pytest.mark.parametrize("arguments, begins, ends", [
    ((1.0,), [0, 16, 32, 48, 64, 80, 96, 112, 128, 145, 161, 177], [4047, 4063, 4079, 4095]),
    ((2.2,), list(range(13)) + [14, 15, 16, 17], [3956, 3991, 4026, 4060]),
    ((2.2, 256, 255, 3, 3), [0, 1, 3, 7, 14, 23, 34, 48, 64, 83, 104, 129],
     [126608, 127716, 128829, 129948]),
    ((0, 16, 128), [2056, 2056], [2056]),
    ((2.2, 16, 255, 9), [0, 1, 2], [253, 254, -1]),
])
def test_reference_examples(arguments, begins, ends):
    table = tevorlin.gamma_table(*arguments)
    assert isinstance(table, array) and table.typecode == "i" and len(table) == tevorlin.TABLE_SIZE
    assert list(table[:len(begins)]) == begins and list(table[-len(ends):]) == ends


@pytest.mark.parametrize("arguments, keywords, error, names", [
    ((float("nan"),), {}, ValueError, "gamma"), ((5.0000001,), {}, ValueError, "from 0 to 5"),
    ((-1e-9,), {}, ValueError, "gamma"), ((True,), {}, TypeError, "gamma"),
    (("2.2",), {}, TypeError, "gamma"), ((None,), {}, TypeError, "gamma"),
    ((2.2, 2**32 + 16), {}, ValueError, "level_multiplier"),
    ((2.2, 16, 2**100), {}, ValueError, "peak_scale"),
    ((2.2, 16, 255, -2**31 - 1), {}, ValueError, "mode"),
    ((2.2, 16, 255, 1, True), {}, TypeError, "sub_mode"),
    ((2.2, 16.0), {}, TypeError, "level_multiplier"),
    ((2.2,), {"peak_scale": "255"}, TypeError, "peak_scale"),
    ((2.2,), {"out": bytearray(1024)}, TypeError, "out"),
    ((2.2,), {"out": array("i", bytes(1020))}, TypeError, "out"),
    ((2.2,), {"out": bytes(1024)}, TypeError, "out"),
    ((2.2,), {"out": [0] * 256}, TypeError, "out"),
])
def test_refusals_name_the_parameter(arguments, keywords, error, names):
    with pytest.raises(error, match=names):
        tevorlin.gamma_table(*arguments, **keywords)


@pytest.mark.parametrize("gamma, level_multiplier, error, names", [
    (10**400, 16, ValueError, "gamma"), (-10**400, 16, ValueError, "gamma"),
    (2.2, 10**5000, ValueError, "level_multiplier .* an integer of 16610 bits"),
    (2.2, -10**5000, ValueError, "level_multiplier"),
], ids=["gamma_above_a_double", "gamma_below_a_double", "multiplier_of_5001_digits",
        "multiplier_of_minus_5001_digits"])
def test_integers_of_any_size_are_refused_by_name(gamma, level_multiplier, error, names):
    with pytest.raises(error, match=names):
        tevorlin.gamma_table(gamma, level_multiplier)


def test_any_integer_and_any_real_number_is_taken():
    from fractions import Fraction
    assert tevorlin.gamma_table(Fraction(11, 5), 16) == tevorlin.gamma_table(2.2)
    numpy = pytest.importorskip("numpy")
    typical = tevorlin.gamma_table(2.2, 16, 255, 1, 0)
    for whole in (numpy.int32, numpy.int64, numpy.uint8, numpy.int16, numpy.uint64):
        assert tevorlin.gamma_table(numpy.float64(2.2), whole(16), whole(255), whole(1),
                                    whole(0)) == typical
    single = numpy.float32(2.2)  # the double it holds, not the decimal it was written from
    assert tevorlin.gamma_table(single) == tevorlin.gamma_table(float(single))
    with pytest.raises(ValueError, match="peak_scale"):
        tevorlin.gamma_table(2.2, 16, numpy.int64(2**40))
    with pytest.raises(ValueError, match="gamma"):
        tevorlin.gamma_table(numpy.float32("nan"))
    for position, name in enumerate(["gamma", "level_multiplier", "peak_scale", "mode"]):
        arguments = [2.2, 16, 255, 1]
        arguments[position] = numpy.bool_(True)
        with pytest.raises(TypeError, match=name):
            tevorlin.gamma_table(*arguments)


def test_bounds_are_accepted():
    for gamma in (0, 0.0, -0.0, 5, 1.9):
        assert len(tevorlin.gamma_table(gamma)) == 256
    for whole in (2**31 - 1, -2**31):
        for position in range(4):
            settings = [16, 255, 1, 0]
            settings[position] = whole
            assert len(tevorlin.gamma_table(2.2, *settings)) == 256


def test_out_is_filled_in_place():
    out = array("i", [-7] * 256)
    assert tevorlin.gamma_table(2.2, out=out) is out
    assert out == tevorlin.gamma_table(2.2)
    before = array("i", out)
    with pytest.raises(ValueError):
        tevorlin.gamma_table(9, out=out)
    assert out == before


def test_out_takes_a_numpy_array():
    numpy = pytest.importorskip("numpy")
    out = numpy.zeros(256, dtype=numpy.int32)
    assert tevorlin.gamma_table(1.0, out=out) is out
    assert out[255] == 4095 and list(out) == list(tevorlin.gamma_table(1.0))
    for bad in (numpy.zeros(256, dtype=numpy.int64), numpy.zeros(512, dtype=numpy.int32)[::2],
                numpy.zeros(256, dtype=numpy.int32)[:255]):
        with pytest.raises(TypeError, match="out"):
            tevorlin.gamma_table(1.0, out=bad)


def run_module(*arguments):
    return subprocess.run([sys.executable, "-m", "tevorlin", *arguments], capture_output=True,
                          text=True)


@pytest.mark.skipif(TOOL is None, reason="TEVORLIN_CURVE names no tool")
@pytest.mark.parametrize("arguments", [[], ["--gamma", "1.8,2.2"], ["--gamma=5", "--multiplier=32",
                                       "--mode=3", "--sub-mode=2"], ["--peak-scale", "-255"]])
def test_module_prints_what_the_tool_prints(arguments):
    result = run_module(*arguments)
    tool = subprocess.run([TOOL, *arguments], capture_output=True, text=True)
    assert result.returncode == 0 and result.stdout == tool.stdout


@pytest.mark.parametrize("arguments", [
    ["--multiplier", "1_6"], ["--multiplier", " 16"], ["--multiplier", "\uff11\uff16"],
    ["--gamma", "2_2"], ["--gamma", "0x1p1"], ["--gamma", "7"], ["--gamma", "2,2"],
    ["--mode", "2147483648"], ["--bogus"], ["4095"], ["--gamma"],
])
def test_module_refuses_what_the_tool_refuses(arguments):
    result = run_module(*arguments)
    assert result.returncode == 2 and result.stdout == ""
    assert result.stderr.startswith("python -m tevorlin: ") and result.stderr.count("\n") == 1


# The command line's shared cases (tests/tool/option_cases.json), but for those of options the
# module does not have (the tool's file formats, plot and --check) and the tool's help text.
TOOL_ONLY = {"--format", "--plot", "--output", "--check"}
NOT_SHARED = TOOL_ONLY | {"--help", "-h"}
OPTION_CASES = [case for case in json.loads((SOURCE / "tests/tool/option_cases.json").read_text())
                if not NOT_SHARED & {word.split("=")[0] for word in case["args"]}]


@pytest.mark.parametrize("case", OPTION_CASES, ids=[case["name"] for case in OPTION_CASES])
def test_module_reads_options_as_the_tool_does(case):
    result = run_module(*case["args"])
    assert result.returncode == case["exit"]
    if "lines" in case:
        assert result.stdout.count("\n") == case["lines"]
    if "stdout" in case:
        assert re.search(case["stdout"], result.stdout, re.S)
    if "stderr" in case:
        assert re.search(case["stderr"].replace("^tevorlin-curve: ", "^python -m tevorlin: "),
                         result.stderr, re.S)
    if TOOL is not None:
        tool = subprocess.run([TOOL, *case["args"]], capture_output=True, text=True)
        assert (result.returncode, result.stdout) == (tool.returncode, tool.stdout)
        assert (result.stderr.replace("python -m tevorlin: ", "", 1) ==
                tool.stderr.replace("tevorlin-curve: ", "", 1))


def test_module_help_is_the_tools_for_its_options():
    lines = run_module("--help").stdout.replace("python -m tevorlin", "tevorlin-curve").split("\n")
    for option in ("--gamma", "--multiplier", "--peak-scale", "--mode", "--sub-mode", "--version",
                   "-h, --help", "Exit status:"):
        assert any(line.startswith(f"  {option} ") or line == option for line in lines), option
    assert not [line for line in lines if set(line.split()) & TOOL_ONLY]
    if TOOL is not None:  # in the tool's words and order, some entries left out
        tool_lines = iter(subprocess.run([TOOL, "--help"], capture_output=True,
                                         text=True).stdout.split("\n"))
        assert all(line in tool_lines for line in lines)


def test_module_version():
    result = run_module("--version")
    assert (result.returncode, result.stdout) == (0, f"python -m tevorlin {tevorlin.__version__}\n")
    if TOOL is not None:
        tool = subprocess.run([TOOL, "--version"], capture_output=True, text=True)
        assert result.stdout.replace("python -m tevorlin", "tevorlin-curve") == tool.stdout


@pytest.mark.parametrize("arguments", [[], ["--help"], ["--version"]])
def test_module_reports_a_full_output_as_the_tool_does(arguments):
    with open("/dev/full", "wb") as full:
        result = subprocess.run([sys.executable, "-m", "tevorlin", *arguments], stdout=full,
                                stderr=subprocess.PIPE, text=True)
    assert (result.returncode, result.stderr) == (
        1, "python -m tevorlin: write error: No space left on device\n")


def test_module_reports_a_closed_output_as_the_tool_does():
    result = subprocess.run(["sh", "-c", 'exec "$0" -m tevorlin >&-', sys.executable],
                            stderr=subprocess.PIPE, text=True)
    assert (result.returncode, result.stderr) == (
        1, "python -m tevorlin: write error: Bad file descriptor\n")


def test_module_ends_quietly_on_a_closed_pipe():
    gammas = ",".join(str(g / 100) for g in range(1, 400))  # more than a pipe holds
    process = subprocess.Popen([sys.executable, "-m", "tevorlin", "--gamma", gammas],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    process.stdout.readline()
    process.stdout.close()
    stderr = process.stderr.read()
    assert (process.wait(), stderr) == (-signal.SIGPIPE, b"")


@pytest.mark.parametrize("arguments, names", [
    (["--multiplier", "1" * 5000], "--multiplier"), (["--mode", "-" + "9" * 4301], "--mode"),
    (["--gamma", "1" * 5000], "--gamma"), (["--gamma", "1e" + "9" * 5000], "--gamma"),
])
def test_module_refuses_huge_numbers_in_one_line(arguments, names):
    result = run_module(*arguments)
    assert (result.returncode, result.stdout, result.stderr.count("\n")) == (2, "", 1)
    assert result.stderr.startswith(f"python -m tevorlin: invalid value for {names}: ")


def test_module_takes_leading_zeros_as_the_tool_does():
    assert run_module("--multiplier", "0" * 5000 + "16").stdout == run_module().stdout
    assert run_module("--peak-scale", "-" + "0" * 5000 + "255").stdout == run_module(
        "--peak-scale", "-255").stdout
