# SPDX-License-Identifier: MIT
"""tevorlin-curve at the edges of its output: full and closed streams, closed pipes, plot
files that cannot be written, and the plot's geometry at many sizes.

    check_write_errors.py TOOL WORK_DIR
"""
import os
import pathlib
import re
import resource
import signal
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

SVG = "{http://www.w3.org/2000/svg}"
failures = []


def expect(condition, message):
    if not condition:
        failures.append(message)


def run(tool, args, **kwargs):
    return subprocess.run([tool] + args, capture_output=kwargs.pop("capture", True), **kwargs)


def check_full_and_closed_streams(tool):
    for args in ([], ["--format", "csv"], ["--format", "json"], ["--format", "c"],
                 ["--plot", "-"], ["--help"], ["--version"], ["--check"]):
        with open("/dev/full", "wb") as full:
            result = subprocess.run([tool] + args, stdout=full, stderr=subprocess.PIPE, text=True)
        expect(result.returncode == 1 and
               result.stderr == "tevorlin-curve: write error: No space left on device\n",
               f"{args} >/dev/full: status {result.returncode}, stderr {result.stderr!r}")
    closed = subprocess.run(["sh", "-c", 'exec "$0" >&-', tool], stderr=subprocess.PIPE, text=True)
    expect(closed.returncode == 1 and
           closed.stderr == "tevorlin-curve: write error: Bad file descriptor\n",
           f">&-: status {closed.returncode}, stderr {closed.stderr!r}")


def check_closed_pipe_is_quiet(tool):
    # Enough output to fill the pipe, whose reader leaves after one line: SIGPIPE, no message.
    gammas = ",".join(str(g / 100) for g in range(1, 400))
    process = subprocess.Popen([tool, "--gamma", gammas], stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE,
                               preexec_fn=lambda: signal.signal(signal.SIGPIPE, signal.SIG_DFL))
    process.stdout.readline()
    process.stdout.close()
    stderr = process.stderr.read()
    status = process.wait()
    expect(status == -signal.SIGPIPE and stderr == b"",
           f"closed pipe: status {status}, stderr {stderr!r}")


def limit_file_size():
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)  # a write past the limit fails with EFBIG
    resource.setrlimit(resource.RLIMIT_FSIZE, (4096, 4096))


def check_plot_files(tool, work):
    target = work / "kept.svg"
    target.write_text("previous plot\n")
    result = run(tool, ["--plot", str(target)], text=True, preexec_fn=limit_file_size)
    expect(result.returncode == 1 and
           result.stderr == f"tevorlin-curve: cannot write plot to '{target}': File too large\n",
           f"plot past the size limit: status {result.returncode}, stderr {result.stderr!r}")
    expect(target.read_text() == "previous plot\n", "a failed plot write changed the old plot")
    expect(sorted(p.name for p in work.iterdir()) == ["kept.svg"],
           f"temporary files left behind: {sorted(p.name for p in work.iterdir())}")

    folder = work / "folder.svg"
    folder.mkdir()
    result = run(tool, ["--plot", str(folder)], text=True)
    expect(result.returncode == 1 and re.fullmatch(
        r"tevorlin-curve: cannot write plot to '[^']*folder.svg': Is a directory\n", result.stderr),
        f"plot onto a folder: status {result.returncode}, stderr {result.stderr!r}")
    folder.rmdir()

    result = run(tool, ["--plot", str(target)], text=True)
    expect(result.returncode == 0 and target.read_text().startswith("<?xml"),
           "a plot does not replace the old one")


def text_width(text, size):  # the same generous estimate the plot makes
    return 0.62 * size * len(text)


def points_of(polyline):
    return [tuple(map(float, p.split(","))) for p in polyline.get("points").split()]


def segments_cross(box, points):
    left, top, right, bottom = box
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        steps = max(1, int(((x1 - x0) ** 2 + (y1 - y0) ** 2) ** 0.5))
        for k in range(steps + 1):
            x, y = x0 + (x1 - x0) * k / steps, y0 + (y1 - y0) * k / steps
            if left <= x <= right and top <= y <= bottom:
                return True
    return False


def check_plot_geometry(tool, name, args):
    result = run(tool, args + ["--plot", "-"], text=True)
    if result.returncode != 0:
        expect(False, f"{name}: status {result.returncode}, {result.stderr}")
        return None
    root = ElementTree.fromstring(result.stdout)
    width, height = float(root.get("width")), float(root.get("height"))
    legend = root.find(f".//{SVG}g[@class='legend']")
    size = float(legend.get("font-size"))
    for label in legend.iter(SVG + "text"):
        x, y = float(label.get("x")), float(label.get("y"))
        expect(x + text_width(label.text, size) <= width and y + 4 <= height,
               f"{name}: legend label {label.text!r} runs off the {width}x{height} canvas")
    colours = [c.get("stroke").upper() for c in
               root.find(f".//{SVG}g[@clip-path='url(#plot-area)']").findall(f"{SVG}polyline")]
    expect("#F0E442" not in colours, f"{name}: a yellow curve")
    inset = root.find(f".//{SVG}g[@class='toe-inset']")
    if inset is not None:
        rect = inset.find(f"{SVG}rect")
        box = (float(rect.get("x")), float(rect.get("y")),
               float(rect.get("x")) + float(rect.get("width")),
               float(rect.get("y")) + float(rect.get("height")))
        main = root.find(f".//{SVG}g[@clip-path='url(#plot-area)']")
        for curve in main.findall(f"{SVG}polyline"):
            expect(not segments_cross(box, points_of(curve)), f"{name}: the inset hides a curve")
        ticks = inset.find(f"{SVG}g[@class='ticks']")
        tick_size = float(ticks.get("font-size"))
        bottom_labels = sorted((float(t.get("x")), t.text) for t in ticks.iter(SVG + "text")
                               if t.get("text-anchor") == "middle")
        for (x0, t0), (x1, t1) in zip(bottom_labels, bottom_labels[1:]):
            expect(x1 - x0 >= (text_width(t0, tick_size) + text_width(t1, tick_size)) / 2,
                   f"{name}: inset labels {t0} and {t1} overlap")
    return root, colours


def check_plots(tool):
    many = lambda count, step: ",".join(str(round(step * (k + 1), 4)) for k in range(count))
    cases = {
        "one": [],
        "three": ["--gamma", "1.8,2.2,2.6"],
        "eight": ["--gamma", "0.5,1,1.5,1.9,2.2,3,4,5"],
        "twenty-two": ["--gamma", many(22, 0.2)],
        "two hundred": ["--gamma", many(200, 0.025)],
        "tiny range": ["--gamma", "1,2.2,3", "--multiplier", "1", "--mode", "0"],
        "zero height": ["--gamma", "1,2.2", "--peak-scale", "0"],
        "unknown mode": ["--gamma", "1,2.2", "--mode", "7"],
        "negative height": ["--gamma", "1.0,2.2", "--peak-scale", "-255"],
        "long labels": ["--gamma", "1.9000000000000001,2.2000000000000002,4.9999999999999991"],
    }
    plots = {name: check_plot_geometry(tool, name, args) for name, args in cases.items()}
    if any(plot is None for plot in plots.values()):
        return
    inset_of = lambda name: plots[name][0].find(f".//{SVG}g[@class='toe-inset']")
    expect(inset_of("negative height") is None, "negative height: an inset that enlarges nothing")
    expect(inset_of("three") is not None, "three: the toes are not enlarged")
    colours = plots["twenty-two"][1]
    expect(len(set(colours)) == len(colours), "twenty-two: curves share a colour")
    # The unknown mode's toe curve ends on -1: the axis dips just below zero, not by a step.
    labels = [float(t.text) for t in plots["unknown mode"][0].find(f".//{SVG}g[@class='ticks']")
              .iter(SVG + "text") if t.get("text-anchor") == "end"]
    expect(min(labels) >= 0, f"unknown mode: the output axis reaches {min(labels)}")
    # Gamma 2.2 and 3 give the same table in the tiny range: the second is dashed.
    tiny = plots["tiny range"][0].find(f".//{SVG}g[@clip-path='url(#plot-area)']")
    dashes = [c.get("stroke-dasharray") for c in tiny.findall(f"{SVG}polyline")]
    expect(dashes[0] is None and dashes[1] is None and dashes[2] is not None,
           f"tiny range: identical curves are drawn {dashes}")
    legend = "".join(t.text for t in plots["two hundred"][0].iter(SVG + "text"))
    expect("200 curves" in legend and "0.025" in legend and "= 5" in legend,
           "two hundred: the legend does not name the range of gammas")


def main():
    tool, work = sys.argv[1], pathlib.Path(sys.argv[2])
    work.mkdir(parents=True, exist_ok=True)
    for leftover in work.iterdir():
        if leftover.is_dir():
            leftover.rmdir()
        else:
            leftover.unlink()
    check_full_and_closed_streams(tool)
    check_closed_pipe_is_quiet(tool)
    check_plot_files(tool, work)
    check_plots(tool)
    for failure in failures:
        print("FAILED:", failure, file=sys.stderr)
    print(f"{len(failures)} failures" if failures else "write errors and plots: as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    os.environ["LC_ALL"] = "C"
    sys.exit(main())
