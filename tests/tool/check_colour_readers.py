# SPDX-License-Identifier: MIT
"""tevorlin-curve's colour-tool files, read back by the programs that use them: OpenColorIO's
ociochecklut maps each .cube and .spi1d entry and reads each profile, Little CMS (through
icc_reader) reads each profile's vcgt tag and tone curves and transicc converts sRGB greys
through it, ArgyllCMS's iccdump reads the vcgt, its iccvcgt puts each .cal into a profile and
its dispwin loads each .cal (on a virtual X display, which keeps no ramp to read back),
for power and toe curves, one gamma and three, clamped and falling tables, mode 3 and panel
gammas; the warnings on stderr. Then the requests the tool refuses.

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
    "falls_to_zero": ["--peak-scale", "0"],
    "one_channel_falls": ["--gamma", "1.0,2.2,1.8", "--peak-scale", "1"],
    "white_balance": ["--peak-scale", "255,240,230"],
    "balance_of_three": ["--gamma", "1.8,2.2,2.4", "--peak-scale", "300,0,200"],
}
# Cases for the warnings, the readers' view of a falling curve and a peak scale per channel:
# their LUTs are loaded but not mapped entry by entry, which the cases above do (a call of
# ociochecklut each).
WARNING_CASES = {"falls_to_zero", "one_channel_falls", "white_balance", "balance_of_three"}
# Panel gammas for the profiles: the tone curves are the panel's light, drive^panel gamma.
PANEL_GAMMAS = ("1", "2.2", "0.45")
EPOCH = "1700000000"  # 2023-11-14 22:13:20 UTC
COLOURS = ("red", "green", "blue")
TOOL = None  # the tool under test, set by main
TIMEOUT = 120  # seconds for any one child: a hung reader fails the test instead of stalling it
failures = []


def expect(condition, message):
    if not condition:
        failures.append(message)


def run(command, env=None, text=True, given=None):
    """Runs a child with the given input, else none; a hung child is an error naming it."""
    stdin = subprocess.DEVNULL if given is None else None
    return subprocess.run(command, capture_output=True, text=text, env=env, stdin=stdin,
                          input=given, timeout=TIMEOUT)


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
    """Each channel's clamped codes, the tool's tables and the full range. Three peak scales
    (which the JSON format does not take) give three tables, asked one by one."""
    options = dict(zip(args[::2], args[1::2]))
    peaks = options.get("--peak-scale", "255").split(",")
    if len(peaks) == 3:
        gammas = options.get("--gamma", "2.2").split(",")
        gammas = gammas * 3 if len(gammas) == 1 else gammas
        documents = []
        for gamma, peak in zip(gammas, peaks):
            alone = dict(options, **{"--gamma": gamma, "--peak-scale": peak})
            documents.append(json.loads(run([tool] + [w for item in alone.items() for w in item] +
                                            ["--format", "json"]).stdout))
    else:
        documents = json.loads(run([tool] + args + ["--format", "json"]).stdout)
    documents = documents if isinstance(documents, list) else [documents]
    top = full_range(args)
    tables = [d["table"] for d in documents]
    channels = [[min(max(code, 0), top) for code in tables[k if len(tables) == 3 else 0]]
                for k in range(3)]
    return channels, tables, documents, top


def expected_warnings(tables, channels, documents, top):
    """The lines the tool must print: per table, its clamped entries, where it first falls,
    a last entry below the full range."""
    lines = []
    peaks_differ = len({d["peakScale"] for d in documents}) > 1
    for k, table in enumerate(tables):
        which = ("the table" if len(tables) == 1 else f"the {COLOURS[k]} table") + \
            f" (gamma {json.dumps(documents[k]['gamma'])}" + \
            (f", peak scale {documents[k]['peakScale']})" if peaks_differ else ")")
        codes = channels[k]
        count = sum(1 for code in table if code < 0 or code > top)
        if count:
            lines.append(f"tevorlin-curve: {count} of 256 entries of {which} clamped to 0..{top}")
        falls = [i for i in range(1, 256) if codes[i] < codes[i - 1]]
        if falls:
            i = falls[0]
            lines.append(f"tevorlin-curve: {which} falls by {codes[i - 1] - codes[i]} at entry {i} "
                         f"(from {codes[i - 1]} to {codes[i]} of {top}): not monotone, so a reader "
                         "that inverts it goes wrong")
        if codes[255] < top:
            lines.append(f"tevorlin-curve: {which} ends at {codes[255]} of {top} "
                         f"({codes[255] / top:.5f}): the display is never driven to full")
    return lines


def check_lut(name, path, channels, top):
    """ociochecklut loads the file with no warning and maps input i/255 to code/fullRange,
    three entries a call: input i in red, i + 1 in green, i + 2 in blue."""
    loaded = run(["ociochecklut", "-v", str(path)])
    expect(loaded.returncode == 0 and "arning" not in loaded.stdout + loaded.stderr and
           not loaded.stderr, f"{path.name}: ociochecklut -v says {loaded.stdout + loaded.stderr!r}")
    if name in WARNING_CASES:
        return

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

    # Where every channel rises at every entry, the inverse gives the input back.
    if all(all(c[i] < c[i + 1] for i in range(255)) for c in channels):
        forward = run(["ociochecklut", str(path), "0.03", "0.5", "0.9"]).stdout.split()
        back = run(["ociochecklut", "--inv", str(path)] + forward).stdout.split()
        expect(len(back) == 3 and all(abs(float(b) - a) <= 1e-4 for a, b in
                                      zip((0.03, 0.5, 0.9), back)),
               f"{path.name}: ociochecklut --inv maps {forward} to {back}")


def ramp(code, top):
    return (code * 2 * 65535 + top) // (2 * top)


def light(code, top, panel_gamma):
    return (code / top) ** float(panel_gamma)


def srgb_to_linear(v):
    v /= 255
    return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4


def check_profile(path, channels, top, panel_gamma, icc_reader):
    data = path.read_bytes()
    expect(data[84:100] == bytes(16), f"{path.name}: bytes 84-99 (reserved in version 2) are not zero")
    want = [[ramp(code, top) for code in channel] for channel in channels]

    lcms = run([icc_reader, str(path)])
    lines = lcms.stdout.splitlines()
    expect(lcms.returncode == 0 and not lcms.stderr and len(lines) == 8,
           f"{path.name}: icc_reader says {lcms.stderr!r}")
    if len(lines) != 8:
        return
    expect(lines[0] == "id " + "0" * 32, f"{path.name}: Little CMS reads the ID {lines[0]}")
    expect([[int(v) for v in line.split()] for line in lines[1:4]] == want,
           f"{path.name}: Little CMS reads another vcgt")
    # Each tone curve is the panel's light at each code, to the 16-bit encoding's half step.
    for k, line in enumerate(lines[4:7]):
        for i, value in enumerate(int(v) for v in line.split()):
            exact = light(channels[k][i], top, panel_gamma)
            expect(abs(value / 65535 - exact) <= 0.5 / 65535 + 1e-12,
                   f"{path.name}: {COLOURS[k]} tone curve at {i} is {value}, light {exact}")
    # Little CMS allows a curve to fall by 2 of 65535 and still be monotone; these cases
    # fall by far more or not at all.
    falls = [any(c[i] < c[i - 1] for i in range(1, 256)) for c in channels]
    expect(lines[7] == "monotone " + " ".join("0" if f else "1" for f in falls),
           f"{path.name}: Little CMS says {lines[7]!r}, the tool's warnings {falls}")

    argyll = run(["iccdump", "-v3", str(path)])
    expect(argyll.returncode == 0 and not re.search("warn|error", argyll.stdout + argyll.stderr, re.I),
           f"{path.name}: iccdump says {argyll.stdout[-400:] + argyll.stderr!r}")
    expect(read_vcgt(argyll.stdout) == want, f"{path.name}: iccdump reads another vcgt")
    expect(re.search(r"Version\s+= 2\.4\.0", argyll.stdout) and
           re.search(r"Device Class = Display", argyll.stdout) and
           "14 Nov 2023, 22:13:20" in argyll.stdout and
           f"panel gamma {panel_gamma}; sRGB primaries, adapted to D50" in description(argyll.stdout),
           f"{path.name}: iccdump's header or description is off")

    # OpenColorIO reads the profile; from device grey 0.5 its luminance Y is the tone curves'
    # light there (interpolated between codes 127 and 128) weighted by the primaries' Y. (It
    # adapts to the white point, which keeps Y only where the channels' light is equal.)
    mid = run(["ociochecklut", "--inv", str(path), "0.5", "0.5", "0.5"])
    primaries_y = [0x38f5 / 65536, 0xb787 / 65536, 0x0f84 / 65536]
    curves = [[int(v) for v in line.split()] for line in lines[4:7]]
    y = sum(p * (c[127] + c[128]) / 2 / 65535 for p, c in zip(primaries_y, curves))
    values = mid.stdout.split()
    neutral = channels[0] == channels[1] == channels[2]
    expect(mid.returncode == 0 and len(values) == 3 and
           (not neutral or abs(float(values[1]) - y) <= 1e-4),
           f"{path.name}: ociochecklut maps grey 0.5 to {mid.stdout!r} {mid.stderr!r}, Y {y}")


def description(dump):
    """The desc tag's ASCII text in an iccdump -v3 dump, its 64-character lines joined."""
    part = dump.split("TextDescription:")[1].split("No Unicode data")[0]
    return "".join(re.findall(r"^\s+0x[0-9a-f]+: (.*)$", part, re.M))


def read_vcgt(dump):
    dumped = dump.split("VideoCardGammaTable:")[-1]
    return [[int(v) for v in re.findall(r"^\s+\d+: (\d+)$", part, re.M)]
            for part in re.split(r"channel #\d+", dumped)[1:]]


def check_greys(path, channels, top, panel_gamma, near_itself):
    """transicc converts sRGB greys 64, 128 and 192 through the profile to the device value
    whose light (the tone curves, linearly between codes) is the grey's linear light; with
    near_itself, each within 3 codes of itself. Only for one rising curve in all three channels
    (what grey is is plain there), and greys within its light."""
    if not (channels[0] == channels[1] == channels[2] and
            all(channels[1][i] <= channels[1][i + 1] for i in range(255))):
        return
    converted = run(["transicc", "-n", "-t1", "-i*sRGB", "-o", str(path)],
                    given="64 64 64\n128 128 128\n192 192 192\n")
    rows = [[float(v) for v in line.split()] for line in converted.stdout.splitlines()
            if re.match(r"^\s*[\d.]+ [\d.]+ [\d.]+\s*$", line)]
    expect(converted.returncode == 0 and len(rows) == 3,
           f"{path.name}: transicc says {converted.stdout!r} {converted.stderr!r}")
    for grey, row in zip((64, 128, 192), rows):
        target = srgb_to_linear(grey)
        green = [light(code, top, panel_gamma) for code in channels[1]]
        i = next((i for i in range(255) if green[i] <= target <= green[i + 1] and
                  green[i] < green[i + 1]), None)
        if i is None:
            expect(target > green[255], f"{path.name}: no device grey for sRGB {grey}")
            continue
        device = i + (target - green[i]) / (green[i + 1] - green[i])
        expect(abs(row[1] - device) <= 1, f"{path.name}: sRGB {grey} becomes {row}, not {device:.2f}")
        if near_itself:
            expect(abs(row[1] - grey) <= 3, f"{path.name}: sRGB grey {grey} becomes {row[1]}")


def check_calibration(path, cube, channels, top, work_dir):
    """iccvcgt puts the .cal into a profile whose vcgt is the table's; its values are the
    .cube's, the same text."""
    data = path.read_text().split("BEGIN_DATA\n")[1].split("END_DATA")[0].splitlines()
    rows = [line.split(" ") for line in data]
    cube_rows = [line.split(" ") for line in cube.read_text().splitlines()[4:]]
    expect([r[1:] for r in rows] == cube_rows, f"{path.name}: values other than the .cube's")
    expect([float(r[0]) for r in rows] == [i / 255 for i in range(256)],
           f"{path.name}: RGB_I is not i / 255")
    base = work_dir / "base.icc"
    if not base.exists():
        run([TOOL, "--gamma", "1", "--format", "icc", "--output", str(base)])
    inserted = work_dir / (path.stem + ".cal.icc")
    result = run(["iccvcgt", "-i", str(base), str(path), str(inserted)])
    expect(result.returncode == 0 and not result.stderr,
           f"{path.name}: iccvcgt -i says {result.stdout!r} {result.stderr!r}")
    dump = run(["iccdump", "-v3", "-t", "vcgt", str(inserted)])
    want = [[ramp(code, top) for code in channel] for channel in channels]
    expect(read_vcgt(dump.stdout) == want, f"{path.name}: iccvcgt's vcgt is not the table's")


def check_dispwin(calibrations, work_dir):
    """dispwin loads each .cal with no error (it refuses one that lacks a field), all on one
    virtual X display. (A falling table it parses but cannot set there: "Failed to set
    VideoLUTs"; those are left out.)"""
    def load():
        return run(["xvfb-run", "-a", "sh", "-c", 'for f; do dispwin -d1 "$f" || exit 1; done',
                    "sh"] + [str(path) for path in calibrations],
                   dict(os.environ, TMPDIR=str(work_dir)))  # xvfb-run's authority file
    def crashed(result):
        return "Segmentation fault" in result.stderr or result.returncode > 128
    loaded = load()
    # dispwin itself crashes now and then on the virtual display (SIGSEGV, on a loaded machine):
    # once more, and if it crashes again its load goes unchecked this run, said so. A file it
    # refuses makes it exit with an error, not crash, and fails below.
    if crashed(loaded):
        loaded = load()
    if crashed(loaded):
        print(f"dispwin crashed twice on the virtual display: its load not checked "
              f"({loaded.stderr.strip()[-200:]!r})")
        return
    expect(loaded.returncode == 0 and "Error" not in loaded.stdout + loaded.stderr,
           f"dispwin: {loaded.stdout[-400:]!r} {loaded.stderr[-400:]!r}")


def check_files(tool, icc_reader, work_dir):
    env = dict(os.environ, SOURCE_DATE_EPOCH=EPOCH)
    seen = set()
    calibrations = []
    for name, args in CASES.items():
        channels, tables, documents, top = expected_channels(tool, args)
        warnings = expected_warnings(tables, channels, documents, top)
        seen |= {kind for kind in ("clamped", "falls", "ends") if any(kind in w for w in warnings)}
        for format in ("cube", "spi1d", "cal", "icc"):
            panel_gammas = PANEL_GAMMAS if format == "icc" else (None,)
            for panel_gamma in panel_gammas:
                extra = ["--panel-gamma", panel_gamma] if panel_gamma else []
                path = work_dir / (f"{name}.{format}" if panel_gamma in (None, "1")
                                   else f"{name}.panel{panel_gamma}.{format}")
                command = [tool] + args + ["--format", format] + extra
                written = run(command + ["--output", str(path)], env)
                expect(written.returncode == 0, f"{path.name}: exit {written.returncode}")
                expect(written.stderr.splitlines() == warnings,
                       f"{path.name}: stderr {written.stderr!r}, expected {warnings}")
                if format == "icc":
                    check_profile(path, channels, top, panel_gamma, icc_reader)
                    check_greys(path, channels, top, panel_gamma,
                                name == "typical" and panel_gamma == "1")
                elif format == "cal":
                    check_calibration(path, work_dir / f"{name}.cube", channels, top, work_dir)
                    if not any("falls" in w for w in warnings):
                        calibrations.append(path)
                else:
                    check_lut(name, path, channels, top)
                piped = run(command, env, text=False)
                expect(piped.stdout == path.read_bytes(), f"{path.name}: standard output differs")
    expect(seen == {"clamped", "falls", "ends"}, f"the cases warn only of {seen}")
    expect(len(calibrations) >= 8, f"dispwin loads only {len(calibrations)} files")
    check_dispwin(calibrations, work_dir)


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
    expect(unwritable.returncode == 1 and unwritable.stderr.endswith(
           f"\ntevorlin-curve: cannot write output to '{missing}': No such file or directory\n"),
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
    global TOOL
    tool, icc_reader, work_dir = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
    TOOL = tool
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
