# SPDX-License-Identifier: MIT
"""tevorlin-curve's colour-tool files, read back by the programs that use them: OpenColorIO's
ociochecklut maps each .cube and .spi1d entry, and Little CMS (through icc_reader) and
ArgyllCMS's iccdump read each ICC profile's vcgt tag, for power and toe curves, one gamma and
three, clamped tables and mode 3. Then the requests the tool refuses.

    check_colour_readers.py TOOL ICC_READER WORK_DIR
"""
import concurrent.futures
import hashlib
import json
import os
import pathlib
import pty
import re
import subprocess
import sys
import threading

CASES = {
    "typical": [],
    "three_toes": ["--gamma", "2.1,2.2,2.3"],
    "power": ["--gamma", "1.0"],
    "three_powers": ["--gamma", "0.5,1.0,1.8"],
    "above_the_range": ["--peak-scale", "300"],
    "below_zero": ["--gamma", "1.2", "--peak-scale", "-40"],
    "floors_above_a_small_range": ["--gamma", "1.5", "--multiplier", "1", "--mode", "3"],
    "mode_3": ["--gamma", "2.6", "--multiplier", "256", "--mode", "3", "--sub-mode", "3"],
}
EPOCH = "1700000000"  # 2023-11-14 22:13:20 UTC
COLOURS = ("red", "green", "blue")
TIMEOUT = 120  # seconds for any one child: a hung reader fails the test instead of stalling it
failures = []


def expect(condition, message):
    if not condition:
        failures.append(message)


def run(command, env=None, text=True):
    """Runs a child with no input; a hung child is an error naming it."""
    return subprocess.run(command, capture_output=True, text=text, env=env,
                          stdin=subprocess.DEVNULL, timeout=TIMEOUT)


def full_range(args):
    """levelMultiplier x baseLevels - 1 in wrapping 32-bit arithmetic."""
    values = {"--multiplier": 16, "--mode": 1, "--sub-mode": 0}
    for name, value in zip(args, args[1:]):
        if name in values:
            values[name] = int(value)
    mode, sub_mode = values["--mode"], values["--sub-mode"]
    base = {0: 128, 1: 256, 2: 128}.get(mode, 0)
    if mode == 3:
        base = {0: 64, 1: 128, 2: 256, 3: 512}.get(sub_mode, 0)
    product = (values["--multiplier"] * base - 1) & 0xFFFFFFFF
    return product - (1 << 32) if product >= 1 << 31 else product


def expected_channels(tool, args):
    """Each channel's clamped codes, the tool's tables and the full range."""
    documents = json.loads(run([tool] + args + ["--format", "json"]).stdout)
    documents = documents if isinstance(documents, list) else [documents]
    top = full_range(args)
    tables = [d["table"] for d in documents]
    channels = [[min(max(code, 0), top) for code in tables[k if len(tables) == 3 else 0]]
                for k in range(3)]
    return channels, tables, documents, top


def check_clamp_report(name, stderr, tables, documents, top):
    lines = []
    for k, table in enumerate(tables):
        count = sum(1 for code in table if code < 0 or code > top)
        if count:
            which = "the table" if len(tables) == 1 else f"the {COLOURS[k]} table"
            gamma = json.dumps(documents[k]["gamma"])
            lines.append(f"tevorlin-curve: {count} of 256 entries of {which} (gamma {gamma}) "
                         f"clamped to 0..{top}")
    expect(stderr.splitlines() == lines, f"{name}: stderr {stderr!r}, expected {lines}")
    return bool(lines)


def check_lut(name, path, channels, top):
    """ociochecklut loads the file with no warning and maps input i/255 to code/fullRange,
    three entries a call: input i in red, i + 1 in green, i + 2 in blue."""
    loaded = run(["ociochecklut", "-v", str(path)])
    expect(loaded.returncode == 0 and "arning" not in loaded.stdout + loaded.stderr and
           not loaded.stderr, f"{path.name}: ociochecklut -v says {loaded.stdout + loaded.stderr!r}")

    def mapped(start):
        inputs = [(start + k) % 256 for k in range(3)]
        result = run(["ociochecklut", str(path)] + [repr(i / 255) for i in inputs])
        return inputs, result

    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        for inputs, result in pool.map(mapped, range(0, 256, 3)):
            values = [float(v) for v in result.stdout.split()]
            expect(result.returncode == 0 and len(values) == 3,
                   f"{path.name} at {inputs}: {result.stdout!r} {result.stderr!r}")
            for k, (i, value) in enumerate(zip(inputs, values)):
                want = channels[k][i] / top
                expect(abs(value - want) <= 1e-6,
                       f"{path.name}: {COLOURS[k]} entry {i} maps to {value}, not {want}")


def ramp(code, top):
    return (code * 2 * 65535 + top) // (2 * top)


def check_profile(name, path, channels, top, icc_reader):
    data = path.read_bytes()
    unset = bytearray(data)
    for start, end in ((44, 48), (64, 68), (84, 100)):
        unset[start:end] = bytes(end - start)
    want = [[ramp(code, top) for code in channel] for channel in channels]

    lcms = run([icc_reader, str(path)])
    lines = lcms.stdout.splitlines()
    expect(lcms.returncode == 0 and not lcms.stderr, f"{path.name}: icc_reader says {lcms.stderr!r}")
    expect(lines[:1] == ["id " + hashlib.md5(unset).hexdigest()],
           f"{path.name}: Little CMS reads the ID {lines[:1]}, not the profile's MD5")
    expect([[int(v) for v in line.split()] for line in lines[1:]] == want,
           f"{path.name}: Little CMS reads another vcgt")

    argyll = run(["iccdump", "-v3", str(path)])
    expect(argyll.returncode == 0 and not re.search("warn|error", argyll.stdout + argyll.stderr, re.I),
           f"{path.name}: iccdump says {argyll.stdout[-400:] + argyll.stderr!r}")
    dumped = argyll.stdout.split("VideoCardGammaTable:")[-1]
    read = [[int(v) for v in re.findall(r"^\s+\d+: (\d+)$", part, re.M)]
            for part in re.split(r"channel #\d+", dumped)[1:]]
    expect(read == want, f"{path.name}: iccdump reads another vcgt")
    expect(re.search(r"Version\s+= 2\.4\.0", argyll.stdout) and
           re.search(r"Device Class = Display", argyll.stdout) and
           "14 Nov 2023, 22:13:20" in argyll.stdout, f"{path.name}: iccdump's header is off")


def check_files(tool, icc_reader, work_dir):
    env = dict(os.environ, SOURCE_DATE_EPOCH=EPOCH)
    clamped_seen = False
    for name, args in CASES.items():
        channels, tables, documents, top = expected_channels(tool, args)
        for format, extension in (("cube", "cube"), ("spi1d", "spi1d"), ("icc", "icc")):
            path = work_dir / f"{name}.{extension}"
            written = run([tool] + args + ["--format", format, "--output", str(path)], env)
            expect(written.returncode == 0, f"{path.name}: exit {written.returncode}")
            clamped_seen |= check_clamp_report(path.name, written.stderr, tables, documents, top)
            if format == "icc":
                check_profile(name, path, channels, top, icc_reader)
            else:
                check_lut(name, path, channels, top)
            piped = run([tool] + args + ["--format", format], env, text=False)
            expect(piped.stdout == path.read_bytes(), f"{path.name}: standard output differs")
    expect(clamped_seen, "no case clamped")


def check_refusals(tool, work_dir):
    target = work_dir / "refused.out"
    missing = work_dir / "no-such-folder" / "x.icc"
    cases = [
        (["--format", "cube", "--gamma", "1.8,2.2"], 2, "one gamma or three"),
        (["--format", "spi1d", "--gamma", "1,1.5,2,2.5"], 2, "not 4"),
        (["--format", "icc", "--mode", "4"], 2, "no output range"),
        (["--format", "cube", "--multiplier", "0"], 2, "no output range"),
    ]
    for args, status, words in cases:
        result = run([tool] + args + ["--output", str(target)])
        expect(result.returncode == status and result.stdout == "" and
               len(result.stderr.splitlines()) == 1 and words in result.stderr,
               f"{args}: exit {result.returncode}, stderr {result.stderr!r}")
        expect(not target.exists(), f"{args}: left {target}")
    bad_epoch = run([tool, "--format", "icc", "--output", str(target)],
                    dict(os.environ, SOURCE_DATE_EPOCH="1.5e9"))
    expect(bad_epoch.returncode == 2 and "SOURCE_DATE_EPOCH" in bad_epoch.stderr and
           not target.exists(), f"bad SOURCE_DATE_EPOCH: {bad_epoch.stderr!r}")

    unwritable = run([tool, "--format", "icc", "--output", str(missing)])
    expect(unwritable.returncode == 1 and unwritable.stderr ==
           f"tevorlin-curve: cannot write output to '{missing}': No such file or directory\n",
           f"unwritable --output: exit {unwritable.returncode}, stderr {unwritable.stderr!r}")
    expect(not missing.parent.exists(), "the unwritable output made a folder")
    for leftover in work_dir.glob("*.tmp*"):
        failures.append(f"a temporary file was left behind: {leftover}")

    # An ICC profile to a terminal is refused; the text formats are not. The terminal is read
    # while the tool writes, so a small terminal buffer cannot block it.
    for format, status in (("icc", 2), ("cube", 0)):
        leader, follower = pty.openpty()
        reader = threading.Thread(target=drain, args=(leader,), daemon=True)
        reader.start()
        result = subprocess.run([tool, "--format", format], stdin=subprocess.DEVNULL,
                                stdout=follower, stderr=subprocess.PIPE, text=True,
                                timeout=TIMEOUT)
        os.close(follower)
        reader.join(TIMEOUT)
        os.close(leader)
        expect(result.returncode == status and
               (status == 0 or len(result.stderr.splitlines()) == 1 and "terminal" in result.stderr),
               f"--format {format} to a terminal: exit {result.returncode}, {result.stderr!r}")


def drain(leader):
    """Reads a terminal's leader side until the follower closes."""
    try:
        while os.read(leader, 65536):
            pass
    except OSError:
        pass  # EIO once the follower side has closed


def main():
    tool, icc_reader, work_dir = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
    work_dir.mkdir(parents=True, exist_ok=True)
    for old in work_dir.iterdir():
        old.unlink()
    check_files(tool, icc_reader, work_dir)
    check_refusals(tool, work_dir)
    for failure in failures[:40]:
        print("FAILED:", failure, file=sys.stderr)
    if failures:
        sys.exit(1)
    print(f"{len(CASES)} settings: every .cube and .spi1d maps back in OpenColorIO, every "
          "profile reads back in Little CMS and ArgyllCMS; refusals as documented")


if __name__ == "__main__":
    main()
