#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A check of the checks: applies each mutation of the numerics below, one at a time, to a
scratch copy of the source inside the build tree, builds it, runs the tests that should catch
it, and prints a table of what each mutation broke and which tests caught it. Not part of the
suite: it rebuilds what each mutation touches, about 15 minutes on four cores in all (2026-12-26),
and a few more the first time, which builds the scratch copy whole.

    tests/mutations/run_mutations.py [--build-dir DIR] [--jobs N] [--only NAME...]

DIR defaults to build/mutations under the source tree; the source is never written.
Every mutation must be caught, except one marked harmless (a change the bounds still cover,
none at present). Exit status 1 if any mutation that should be caught is missed.
"""
import argparse
import pathlib
import re
import shutil
import subprocess
import sys

SOURCE = pathlib.Path(__file__).resolve().parents[2]

POW = r"^(pow|proofs)\."
FAST = r"^(fast_path|proofs|pow\.FastPowAgainstMpfr)\."
KNEE = r"^(fast_path|proofs|knee_solver|knee_solver_evaluations)\."
TOE = r"^(fast_path|toe_curve|golden|generate_gamma_curve|proofs)\."
ROUNDING = r"^(rounding|fast_path|toe_curve|golden|proofs)\."
# Left out of every run: the comparisons of the tables with their generator, which a moved
# entry fails trivially and a fault in the generator would pass.
LEFT_OUT = r"tables_are_generated"


def lo_moved(text, by):
    """The hexadecimal double `text` moved by `by`."""
    return (float.fromhex(text) + by).hex()


# name, file, text found once, its replacement, the tests to run, whether it must be caught.
MUTATIONS = [
    ("ln x without b^2/2 of rd's split", "src/pow/first_phase.h",
     "(rl - (parts.hi * parts.lo + 0.5 * (parts.lo * parts.lo)))",
     "(rl - (parts.hi * parts.lo))", POW, True),
    ("exp v without vh^2 vl / 2", "src/pow/first_phase.h",
     "((vl + vh * vl + 0.5 * (square * vl)) +", "((vl + vh * vl) +", POW, True),
    ("exp v without b^2/2 of vh's split", "src/pow/first_phase.h",
     "(parts.hi * parts.lo + 0.5 * (parts.lo * parts.lo))) +\n",
     "(parts.hi * parts.lo)) +\n", POW, True),
    ("ln x's small terms summed left to right", "src/pow/first_phase.h",
     "((tiny + (entry.minusLogLo + s2.lo)) + (s3.lo + eDouble * LN2_LO)) + cube * series;",
     "((((tiny + entry.minusLogLo) + s2.lo) + s3.lo) + eDouble * LN2_LO) + cube * series;",
     POW, True),
    ("FIRST_PHASE_Y_MAX 5 -> 16", "src/pow/first_phase.h",
     "FIRST_PHASE_Y_MAX = 5.0;", "FIRST_PHASE_Y_MAX = 16.0;", POW, True),
    ("FIRST_PHASE_WIDE_Y_MAX 16 -> 64", "src/pow/first_phase.h",
     "FIRST_PHASE_WIDE_Y_MAX = 16.0;", "FIRST_PHASE_WIDE_Y_MAX = 64.0;", POW, True),
    # Within the radius still, but past the interval of v the exp series' proofs take.
    ("FIRST_PHASE_WIDE_Y_MAX 16 -> 20", "src/pow/first_phase.h",
     "FIRST_PHASE_WIDE_Y_MAX = 16.0;", "FIRST_PHASE_WIDE_Y_MAX = 20.0;", POW, True),
    ("FIRST_PHASE_WIDE_RADIUS 2^-69 -> 2^-70", "src/pow/first_phase.h",
     "FIRST_PHASE_WIDE_RADIUS = 0x1p-69;", "FIRST_PHASE_WIDE_RADIUS = 0x1p-70;", POW, True),
    ("the narrow radius for every |y| up to 16", "src/pow/first_phase.h",
     "? FIRST_PHASE_RADIUS : FIRST_PHASE_WIDE_RADIUS;",
     "? FIRST_PHASE_RADIUS : FIRST_PHASE_RADIUS;", POW, True),
    ("LOG_TABLE[1].minusLogLo moved by 2^-71", "src/generated/pow_tables.h",
     "0x1.7cca4c2b30e3ap-47}", lo_moved("0x1.7cca4c2b30e3ap-47", 2.0**-71) + "}",
     POW, True),
    ("EXP2_FRACTION[1].lo moved by 2^-80", "src/generated/fast_pow_tables.h",
     "-0x1.4f6b2a7609f71p-55}", lo_moved("-0x1.4f6b2a7609f71p-55", 2.0**-80) + "}", POW, True),
    ("fused ln x: pl (1 - rh) as pl", "src/pow/first_phase_fused.cpp",
     "std::fma(-rh, pl, pl)", "pl", POW, True),
    ("fused ln x without u's rest", "src/pow/first_phase_fused.cpp",
     "(tail + uLo)", "tail", POW, True),
    ("fused exp v: series degree 6 -> 5", "src/pow/first_phase_fused.cpp",
     "std::fma(w, 0x1.6c16c16c16c17p-10, 0x1.1111111111111p-7)", "0x1.1111111111111p-7", POW,
     True),
    ("fused exp t without the table's lo", "src/pow/first_phase_fused.cpp",
     "std::fma(step.lo, one.hi, std::fma(step.hi, one.hi, -hi))",
     "std::fma(step.hi, one.hi, -hi)", POW, True),
    ("fused phase's radius 2^-69 -> 2^-72", "src/pow/first_phase_fused.h",
     "FUSED_PHASE_RADIUS = 0x1p-69;", "FUSED_PHASE_RADIUS = 0x1p-72;", POW, True),
    ("fused phase's k from th * 256/ln 2 truncated", "src/pow/first_phase_fused.cpp",
     "std::fma(th, ENTRIES_OVER_LN2, SHIFT) - SHIFT", "std::trunc(th * ENTRIES_OVER_LN2)", POW,
     True),
    ("accurate phase: 7 squarings, not 8", "src/pow/accurate_phase.h",
     "SQUARINGS = 8;", "SQUARINGS = 7;", POW, True),
    ("fast pow, N = 256: series degree 4 -> 3", "src/fast/fast_pow_lanes.h",
     "BITS >= 8 ? 4 : 6;", "BITS >= 8 ? 3 : 6;", FAST, True),
    ("fast pow, N = 16 (AVX-512): series degree 6 -> 5", "src/fast/fast_pow_lanes.h",
     "BITS >= 8 ? 4 : 6;", "BITS >= 8 ? 4 : 5;", FAST, True),
    ("fast pow's series: (ln 2)^3 / 3! one unit in the last place off",
     "src/fast/fast_pow_lanes.h", "0x1.c6b08d704a0c0p-5", "0x1.c6b08d704a0c1p-5", FAST, True),
    ("fast pow's reduction: its addition fused", "src/fast/fast_pow_lanes.h",
     "V::add(product, shifter)", "V::mulAdd(y, l, shifter)", FAST, True),
    ("fast pow's table step 2^-44 high", "src/fast/fast_pow_lanes.h",
     "V::mulAdd(step, q, step)", "V::mulAdd(step, q, V::mul(step, V::set(1.0 + 0x1p-44)))",
     FAST, True),
    ("fast pow's shifter rounds to 1/2N", "src/fast/fast_pow_lanes.h",
     "0x1.8p52 / (1 << BITS)", "0x1.8p52 / (2 << BITS)", FAST, True),
    ("AVX2's scaling reads k one bit low", "src/simd/vec_avx2.h",
     "_mm256_srli_epi64(_mm256_castpd_si256(shifted), EXP2_TABLE_BITS)",
     "_mm256_srli_epi64(_mm256_castpd_si256(shifted), EXP2_TABLE_BITS - 1)", FAST, True),
    ("power curve's slope floor 2i - 38", "src/fast/kernels.h",
     "std::max(i, 2 * i - 36)", "std::max(i, 2 * i - 38)", FAST, True),
    ("power curve's vector decision: high end without the margin", "src/fast/curve_kernels.h",
     "V::add(V::mul(V::add(fast, spread), peak), half)", "V::add(V::mul(fast, peak), half)",
     FAST, True),
    ("fast pow's margin 2^-45 -> 2^-47", "src/fast/fast_pow.h",
     "define TEVORLIN_FAST_POW_MARGIN 0x1p-45", "define TEVORLIN_FAST_POW_MARGIN 0x1p-47", FAST,
     True),
    ("knee's bound E without T2", "src/plain/knee_residual.h",
     "(t1 + t2 + absoluteValue(peakValue) + 1.0)", "(t1 + absoluteValue(peakValue) + 1.0)", KNEE, True),
    ("toe, whole exponent N: odd N without its last product", "src/fast/curve_kernels.h",
     "return N % 2 == 0 ? square : V::mul(square, x);", "return square;", TOE, True),
    ("toe, whole exponent's bases: one step of 1/256 between vectors", "src/fast/curve_kernels.h",
     "V::loopInvariant(V::set(V::LANES * TOE_INPUT_STEP))",
     "V::loopInvariant(V::set(TOE_INPUT_STEP))", TOE, True),
    ("toe, whole exponent's powers not rounded to floats", "src/fast/curve_kernels.h",
     "V::floatsToDoubles(V::toFloats(wholePower<V, N>(x)))", "wholePower<V, N>(x)", TOE, True),
    ("toe, exponents up to 2 taken as 2", "src/fast/curve_kernels.h",
     "if (exponent32 == 2.0) {", "if (exponent32 <= 2.0) {", TOE, True),
    ("toe's range bound without its allowance for rounding", "src/fast/curve_kernels.h",
     "* (1.0 + 0x1p-48) +", "* (1.0 + 0x1p-60) +", TOE, True),
    ("toe's values taken in range up to 2^32, not 2^31 - 1", "src/fast/curve_kernels.h",
     "              2147483647.0) {}", "              4294967296.0) {}", TOE, True),
    ("rounding's shortcut taken from 0.25, not 0.5", "src/fast/curve_kernels.h",
     "if (V::allAtLeast(v, V::set(0.5))) {\n        V::storeInts(codes, V::truncate(V::min(",
     "if (V::allAtLeast(v, V::set(0.25))) {\n        V::storeInts(codes, V::truncate(V::min(",
     ROUNDING, True),
]


def run(command, cwd=None, log=None):
    result = subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            text=True, check=False)
    if log is not None:
        log.write_text(result.stdout)
    return result


def scratch_copy(build):
    """The tracked files (as they stand in the working tree) copied to build/source."""
    copy = build / "source"
    listed = run(["git", "ls-files", "-z"], cwd=SOURCE).stdout.split("\0")
    for name in filter(None, listed):
        origin = SOURCE / name
        if origin.is_file():
            target = copy / name
            target.parent.mkdir(parents=True, exist_ok=True)
            if not target.exists() or target.read_bytes() != origin.read_bytes():
                shutil.copy2(origin, target)
    return copy


def failed_tests(output):
    return re.findall(r"^\s*\d+ - (\S+) \((?:Failed|Timeout|SEGFAULT|Subprocess aborted|"
                      r"Exception|Child aborted|Not Run)\)", output, re.MULTILINE)


def grouped(failed):
    """The failed tests, a test's shards counted once: "name (n shards)"."""
    counts = {}
    for test in failed:
        counts[re.sub(r"/\d+$", "", test)] = counts.get(re.sub(r"/\d+$", "", test), 0) + 1
    shown = [name + (f" ({n} shards)" if n > 1 else "") for name, n in counts.items()]
    return ", ".join(shown[:6]) + (f" and {len(shown) - 6} more" if len(shown) > 6 else "")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", type=pathlib.Path, default=SOURCE / "build/mutations")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--only", nargs="*", help="names (substrings) of the mutations to run")
    arguments = parser.parse_args()
    build = arguments.build_dir.resolve()
    build.mkdir(parents=True, exist_ok=True)
    copy = scratch_copy(build)
    binary = build / "build"
    configured = run(["cmake", "-S", str(copy), "-B", str(binary), "-G", "Ninja",
                      "-DCMAKE_BUILD_TYPE=Release",
                      f"-DTEVORLIN_MPFR_RESULTS={build / 'mpfr-results'}"],
                     log=build / "configure.log")
    if configured.returncode != 0:
        print(f"the scratch copy does not configure: see {build / 'configure.log'}")
        return 1
    chosen = [m for m in MUTATIONS
              if not arguments.only or any(o in m[0] for o in arguments.only)]
    rows = []
    for index, (name, file, found, replacement, tests, must_catch) in enumerate(chosen):
        path = copy / file
        original = (SOURCE / file).read_text()
        if original.count(found) != 1:
            rows.append((name, "not applied: the text is not found once", ""))
            continue
        path.write_text(original.replace(found, replacement))
        try:
            log = build / f"mutation-{index}"
            built = run(["ninja", "-C", str(binary), f"-j{arguments.jobs}"],
                        log=log.with_suffix(".build.log"))
            if built.returncode != 0:
                rows.append((name, "build failed", log.with_suffix(".build.log").name))
                continue
            tested = run(["ctest", "--test-dir", str(binary), f"-j{arguments.jobs}", "-R", tests,
                          "-E", LEFT_OUT, "-LE", "rebuild", "--timeout", "900"],
                         log=log.with_suffix(".test.log"))
            failed = failed_tests(tested.stdout)
            verdict = "caught" if failed else ("missed" if must_catch else "passes (harmless)")
            rows.append((name, verdict, grouped(failed)))
        finally:
            path.write_text(original)
        print(f"{name}: {rows[-1][1]} {rows[-1][2]}", flush=True)
    # Leave the scratch build as the source is, so that a later run starts from it.
    run(["ninja", "-C", str(binary), f"-j{arguments.jobs}"], log=build / "restore.log")
    print("\n| mutation | verdict | failing tests |\n|---|---|---|")
    for name, verdict, shown in rows:
        print(f"| {name} | {verdict} | {shown} |")
    return 1 if any(v not in ("caught", "passes (harmless)") for _, v, _ in rows) else 0


if __name__ == "__main__":
    sys.exit(main())
