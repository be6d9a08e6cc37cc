# SPDX-License-Identifier: MIT
"""Every deterministic figure the README and docs/ quote, made again from a build and compared
with the text: the tables --check recomputes, the stack depths, the exact path's and the pow
phases' shares, the knees left to the bisection, the fast pow's margin, the bounds the proofs
compose, the benchmarks' number of trials, the DLLs' and the WebAssembly modules' sizes, and
the package's bundles'. Each claim is a pattern in a file whose groups are figures (a space in
it matches any white space); a claim whose pattern no longer matches fails too, so that a
figure cannot drop out unseen.
Negative controls: each figure altered in the text must fail its claim.

  check_figures.py native SOURCE_DIR TOOL STACK_PROBE EXACT_PATH_SHARE POW_PHASE_SHARE
  check_figures.py windows SOURCE_DIR DLL STRIP BITS
  check_figures.py wasm SOURCE_DIR BUILD_DIR
  check_figures.py bundles SOURCE_DIR BUNDLE_TEST_DIR
"""
from __future__ import annotations

import json
import re
import subprocess
import sys
import tempfile
from pathlib import Path
from typing import Callable, Dict, List, Tuple

# (file, pattern, the facts its groups quote, in order)
Claim = Tuple[str, str, Tuple[str, ...]]

NATIVE: List[Claim] = [
    ("README.md", r"recomputes ([\d,]+) reference tables", ("check_tables",)),
    ("README.md", r"prints `(\d+) tables match", ("check_tables",)),
    ("docs/releases.md", r"recomputes ([\d,]+) reference tables", ("check_tables",)),
    ("docs/releases.md", r"prints `(\d+) tables match", ("check_tables",)),
    ("docs/api.md", r"records digests of ([\d,]+) tables", ("check_tables",)),
    ("docs/pow.md", r"on those ([\d,]+) tables", ("check_tables",)),
    ("docs/man/tevorlin-curve.1", r"reference sweep, (\d+) tables", ("check_tables",)),
    ("docs/man/tevorlin-curve.1", r"\n(\d+) tables match the reference", ("check_tables",)),
    ("docs/man/GeneratedGammaCurve.3", r"compares (\d+) tables", ("check_tables",)),
    ("README.md", r"\| stack, every path \| ([\d,]+) bytes", ("stack_deepest",)),
    ("docs/performance.md", r"stack_use_probe` \| ([\d,]+) bytes", ("stack_deepest",)),
    ("docs/api.md", r"at most ([\d,]+) bytes on the paths calls take, ([\d,]+) where the\s+"
     r"`pow`'s accurate phase runs", ("stack_call", "stack_accurate")),
    ("docs/api.md", r"and ([\d,]+) in its last\s+phase", ("stack_deepest",)),
    ("docs/performance.md", r"Of ([\d,]+) million entries of random calls \(`[^`]*exact_path_share`\),"
     r"\s+([\d.]+) of the power curve's and ([\d.]+) toe-segment entries in a million",
     ("exact_entries_millions", "exact_power_per_million", "exact_toe_per_million")),
    ("docs/performance.md", r"and ([\d,]+) of\s+([\d,]+) knees were left to the plain bisection",
     ("knees_left", "knees")),
    ("docs/exactness.md", r"it fails for ([\d,]+) of ([\d,]+) random knees", ("knees_left", "knees")),
    ("docs/pow.md", r"about ([\d.]+) power-curve and ([\d.]+) toe-segment\s+`pow`s in a million",
     ("accurate_power_per_million", "accurate_toe_per_million")),
    ("docs/api.md", r"which\s+([\d.]+) power-curve and ([\d.]+) toe-segment `pow`s in a million",
     ("accurate_power_per_million", "accurate_toe_per_million")),
    ("docs/exactness.md", r"`FAST_POW_BOUND` \(2\^(-\d+)\) and `FAST_POW_MARGIN` \(2\^(-\d+)\)",
     ("fast_pow_bound_exponent", "fast_pow_margin_exponent")),
    ("docs/exactness.md", r"both ends of a margin\s+of 2\^(-\d+)", ("fast_pow_margin_exponent",)),
    ("proofs/README.md", r"the composed bound is 2\^(-\d+(?:\.\d+)?)", ("fast_pow_composed",)),
    ("proofs/README.md", r"ln x within 2\^(-\d+(?:\.\d+)?) \(`LOG_BOUND`, 2\^(-\d+)\), exp t within "
     r"2\^(-\d+(?:\.\d+)?) relative\s+for \|y\| up to `FIRST_PHASE_Y_MAX` \(`FIRST_PHASE_BOUND`, "
     r"2\^-71\.3\) and 2\^(-\d+(?:\.\d+)?) up to",
     ("first_phase_ln", "log_bound", "first_phase_exp", "first_phase_wide_exp")),
    ("proofs/README.md", r"fused ln x within 2\^(-\d+(?:\.\d+)?) \(`FUSED_LOG_BOUND`, 2\^(-\d+)\), exp t\s+"
     r"within 2\^(-\d+(?:\.\d+)?) relative", ("fused_ln", "fused_log_bound", "fused_exp")),
    ("proofs/README.md", r"`kneeLog2` within 2\^(-\d+(?:\.\d+)?) .* `fastKneePower` within 2\^(-\d+(?:\.\d+)?) "
     r".* the fast A within 2\^(-\d+(?:\.\d+)?) .* their product within 2\^(-\d+(?:\.\d+)?)",
     ("knee_log2", "knee_power", "knee_a", "knee_product")),
    ("proofs/README.md", r"x\^y within 2\^(\d+(?:\.\d+)?) ULP for \|y\| <= 16", ("accurate_power",)),
    ("proofs/README.md", r"ln x's terms give 2\^(\d+(?:\.\d+)?)", ("accurate_ln",)),
    ("docs/performance.md", r"minimum, median, maximum and spread of (\d+) interleaved trials",
     ("benchmark_trials",)),
    ("docs/performance.md", r"--benchmark_repetitions=(\d+) --benchmark_min_time=0\.05",
     ("benchmark_trials",)),
]

WINDOWS: List[Claim] = [
    ("docs/windows.md", r"Size in the build tree: ([\d,]+) bytes\s+\(32-bit\) and ([\d,]+) bytes "
     r"\(64-bit\); stripped, as the zips ship them, ([\d,]+) and ([\d,]+)",
     ("dll_32", "dll_64", "stripped_32", "stripped_64")),
]

WASM: List[Claim] = [
    ("docs/javascript.md", r"`build/wasm/tevorlin\.wasm`, ([\d,]+) bytes \(([\d,]+) gzipped",
     ("tevorlin.wasm", "tevorlin.wasm gzipped")),
    ("docs/javascript.md", r"`build/wasm/tevorlin_simd\.wasm`\s+\(([\d,]+) bytes, ([\d,]+) gzipped",
     ("tevorlin_simd.wasm", "tevorlin_simd.wasm gzipped")),
    ("docs/javascript.md", r"`build/wasm/tevorlin_writers\.wasm`, ([\d,]+) bytes, ([\d,]+) gzipped",
     ("tevorlin_writers.wasm", "tevorlin_writers.wasm gzipped")),
    ("js/README.md", r"128-bit SIMD \(([\d,]+) bytes, ([\d,]+) gzipped, `tevorlin_simd\.wasm`",
     ("tevorlin_simd.wasm", "tevorlin_simd.wasm gzipped")),
    ("js/README.md", r"the library inside \(([\d,]+) bytes, ([\d,]+) gzipped, `tevorlin_writers\.wasm`",
     ("tevorlin_writers.wasm", "tevorlin_writers.wasm gzipped")),
]

# The production bundles' sizes the browser tests keep (bundle-test/sizes-BUNDLER.json).
BUNDLES: List[Claim] = [
    ("js/README.md", r"a production bundle of it is ([\d,]+) bytes, ([\d,]+) gzipped \(esbuild 0\.28, as `js/",
     ("esbuild esm esnext production tevorlin", "esbuild esm esnext production tevorlin gzipped")),
    ("js/README.md", r"a production bundle of it is ([\d,]+) bytes, ([\d,]+) gzipped\s+\(esbuild 0\.28, as above\)",
     ("esbuild esm esnext production tevorlin/files",
      "esbuild esm esnext production tevorlin/files gzipped")),
] + [
    ("docs/javascript.md", rf"\| {row} \| ([\d,]+) bytes, ([\d,]+) gzipped \| ([\d,]+) bytes, ([\d,]+) gzipped \|",
     tuple(f"{build} {entry}{size}" for entry in ("tevorlin", "tevorlin/files")
           for size in ("", " gzipped")))
    for row, build in (
        (r"esbuild 0\.28, ES module", "esbuild esm esnext production"),
        (r"webpack 5\.114, es2020", "webpack es2020 production"),
        (r"rollup 4\.71 and terser, ES module", "rollup es production"),
        (r"vite 8\.4, app for es2020", "vite app es2020 production"),
    )
]


def output(*command: str) -> str:
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def constant_exponent(source: Path, header: str, name: str) -> str:
    """The power of two a constant of the code is written as (0x1p-45, directly or through the
    macro that sets it)."""
    text = (source / header).read_text()
    match = re.search(r"\b" + name + r"\s*=\s*([\w-]+);", text)
    if match and not match.group(1).startswith("0x"):
        match = re.search(r"#\s*define\s+" + match.group(1) + r"\s+([\w-]+)", text)
    exponent = re.fullmatch(r"0x1p(-\d+)", match.group(1)) if match else None
    if not exponent:
        raise SystemExit(f"{header}: {name} is not written as a power of two (0x1p-n)")
    return exponent.group(1)


def integer_constant(path: Path, name: str) -> str:
    """The value of an integer constant of the code (`constexpr int TRIALS = 21;`)."""
    match = re.search(r"\bconstexpr int " + name + r" = (\d+);", path.read_text())
    if not match:
        raise SystemExit(f"{path}: no integer constant {name}")
    return match.group(1)


def native_facts(source: str, tool: str, stack_probe: str, exact_share: str,
                 phase_share: str) -> Dict[str, str]:
    facts: Dict[str, str] = {}
    facts["check_tables"] = re.fullmatch(r"(\d+) tables match the reference\n",
                                         output(tool, "--check")).group(1)
    depths: Dict[str, List[int]] = {"": [], "accurate": [], "last": []}
    for line in output(stack_probe).splitlines():
        match = re.search(r"(\d+) bytes of stack(?:, pow's (accurate|last) phase)?$", line)
        if match:
            depths[match.group(2) or ""].append(int(match.group(1)))
    facts["stack_call"] = str(max(depths[""]))
    facts["stack_accurate"] = str(max(depths["accurate"]))
    facts["stack_deepest"] = str(max(depths["last"] + depths["accurate"] + depths[""]))
    shares = output(exact_share)
    power = re.search(r"power curve: \d+ of (\d+) .* \(([\d.]+) per million\)", shares)
    toe = re.search(r"toe curve: \d+ of \d+ .* \(([\d.]+) per million\)", shares)
    knees = re.search(r"toe curve: (\d+) of (\d+) knees", shares)
    facts["exact_entries_millions"] = str(int(power.group(1)) // 1000000)
    facts["exact_power_per_million"] = power.group(2)
    facts["exact_toe_per_million"] = toe.group(1)
    facts["knees_left"], facts["knees"] = knees.groups()
    phases = output(phase_share)
    for shape, key in (("power curve", "power"), ("toe segment", "toe")):
        match = re.search(shape + r", per million entries: .* accurate phase ([\d.]+),", phases)
        facts[f"accurate_{key}_per_million"] = match.group(1)
    facts.update(proof_facts(Path(source)))
    src = Path(source) / "src"
    facts["fast_pow_bound_exponent"] = constant_exponent(src, "fast/fast_pow.h", "FAST_POW_BOUND")
    facts["fast_pow_margin_exponent"] = constant_exponent(src, "fast/fast_pow.h", "FAST_POW_MARGIN")
    facts["benchmark_trials"] = integer_constant(Path(source) / "bench" / "call_timing.cpp", "TRIALS")
    return facts


# What each proof prints, and the figures in it.
PROOF_FIGURES = {
    "fast_pow_bound": (r"composed bound 2\^(-\d+(?:\.\d+)?)", ("fast_pow_composed",)),
    "first_phase_bound": (r"ln x within 2\^(-\d+(?:\.\d+)?) \(LOG_BOUND 2\^(-\d+)\), exp t within "
                          r"2\^(-\d+(?:\.\d+)?)[^\n]*\n[^\n]* exp t within 2\^(-\d+(?:\.\d+)?)",
                          ("first_phase_ln", "log_bound", "first_phase_exp", "first_phase_wide_exp")),
    "fused_phase_bound": (r"ln x within 2\^(-\d+(?:\.\d+)?) \(FUSED_LOG_BOUND 2\^(-\d+)\), exp t "
                          r"within 2\^(-\d+(?:\.\d+)?)", ("fused_ln", "fused_log_bound", "fused_exp")),
    "knee_bound": (r"kneeLog2 within 2\^(-\d+(?:\.\d+)?), fastKneePower within 2\^(-\d+(?:\.\d+)?), the fast "
                   r"A within 2\^(-\d+(?:\.\d+)?), their product within 2\^(-\d+(?:\.\d+)?)",
                   ("knee_log2", "knee_power", "knee_a", "knee_product")),
    "accurate_phase_bound": (r"ln x within 2\^(\d+(?:\.\d+)?), x\^y for \|y\| <= 16 within "
                             r"2\^(\d+(?:\.\d+)?)", ("accurate_ln", "accurate_power")),
}


def proof_facts(source: Path) -> Dict[str, str]:
    """The bounds the proofs compose, as they print them (proofs/, Sollya and Gappa)."""
    facts: Dict[str, str] = {}
    for script, (pattern, keys) in PROOF_FIGURES.items():
        printed = output(sys.executable, str(source / "proofs" / f"{script}.py"), str(source))
        match = re.search(pattern, printed)
        if not match:
            raise SystemExit(f"proofs/{script}.py printed no figures: {printed}")
        facts.update(zip(keys, match.groups()))
    return facts


def windows_facts(dll: str, strip: str, bits: str) -> Dict[str, str]:
    with tempfile.TemporaryDirectory(dir=Path(dll).parent) as folder:
        stripped = Path(folder) / "stripped.dll"
        subprocess.run([strip, "-o", str(stripped), dll], check=True)
        stripped_size = stripped.stat().st_size
    return {f"dll_{bits}": str(Path(dll).stat().st_size), f"stripped_{bits}": str(stripped_size)}


def wasm_facts(build: str) -> Dict[str, str]:
    facts: Dict[str, str] = {}
    for name in ("tevorlin.wasm", "tevorlin_simd.wasm", "tevorlin_writers.wasm"):
        data = (Path(build) / name).read_bytes()
        facts[name] = str(len(data))
        facts[f"{name} gzipped"] = str(len(output_bytes("gzip", "-9c", str(Path(build) / name))))
    return facts


def bundle_facts(folder: str) -> Dict[str, str]:
    facts: Dict[str, str] = {}
    for bundler in ("esbuild", "webpack", "rollup", "vite"):
        sizes = json.loads((Path(folder) / f"sizes-{bundler}.json").read_text())
        for build, size in sizes.items():
            facts[f"{bundler} {build}"] = str(size["bytes"])
            facts[f"{bundler} {build} gzipped"] = str(size["gzipped"])
    return facts


def output_bytes(*command: str) -> bytes:
    return subprocess.run(command, check=True, capture_output=True).stdout


def search(pattern: str) -> "re.Pattern[str]":
    """A claim's pattern, any space in it matching any run of white space (text is wrapped)."""
    return re.compile(pattern.replace(" ", r"\s+"))


def check(text: str, claim: Claim, facts: Dict[str, str]) -> List[str]:
    """What is wrong with one claim in a file's text: the figures that differ, or its absence."""
    path, pattern, keys = claim
    matches = list(search(pattern).finditer(text))
    if not matches:
        return [f"{path}: no text matches /{pattern}/ any more"]
    errors = []
    for match in matches:
        for group, key in enumerate(keys, start=1):
            if key not in facts:
                continue  # a fact of another build (the other DLL's width)
            quoted = match.group(group).replace(",", "")
            if quoted != facts[key]:
                errors.append(f"{path}: quotes {match.group(group)} for {key}, "
                              f"the build gives {facts[key]}")
    return errors


def negative_controls(texts: Dict[str, str], claims: List[Claim], facts: Dict[str, str]) -> List[str]:
    """Each quoted figure altered by one in its last digit: the check must see it."""
    missed = []
    for claim in claims:
        path, pattern, keys = claim
        match = search(pattern).search(texts[path])
        if not match:
            continue
        for group, key in enumerate(keys, start=1):
            if key not in facts:
                continue
            figure = match.group(group)
            altered = figure[:-1] + str((int(figure[-1]) + 1) % 10)
            text = texts[path][:match.start(group)] + altered + texts[path][match.end(group):]
            if not check(text, claim, facts):
                missed.append(f"{path}: {key} altered to {altered} passes")
    return missed


def main(arguments: List[str]) -> int:
    kind, source = arguments[0], Path(arguments[1])
    makers: Dict[str, Tuple[List[Claim], Callable[[], Dict[str, str]]]] = {
        "native": (NATIVE, lambda: native_facts(str(source), *arguments[2:6])),
        "windows": (WINDOWS, lambda: windows_facts(*arguments[2:5])),
        "wasm": (WASM, lambda: wasm_facts(arguments[2])),
        "bundles": (BUNDLES, lambda: bundle_facts(arguments[2])),
    }
    claims, make_facts = makers[kind]
    facts = make_facts()
    texts = {path: (source / path).read_text() for path, _, _ in claims}
    errors = [error for claim in claims for error in check(texts[claim[0]], claim, facts)]
    errors += negative_controls(texts, claims, facts)
    for error in errors:
        print(error)
    if not errors:
        print(f"{len(claims)} claims of the {kind} build's figures hold")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
