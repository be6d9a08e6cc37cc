# SPDX-License-Identifier: MIT
"""Reads tevorlin-curve's machine-readable output back with standard parsers.

    check_outputs.py TOOL WORK_DIR [--emulator PROGRAM|ITS|ARGUMENTS] [--cc COMPILER]

The JSON and CSV must parse and hold the same tables as the text output, the SVG must be
well-formed XML with one curve of 256 points per gamma and a legend naming each, and the C
output must compile as strict C99 as it stands.
"""
import argparse
import csv
import io
import json
import pathlib
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

SVG = "{http://www.w3.org/2000/svg}"
GAMMAS = ["1", "2.2", "3.5"]


def run(command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout.replace("\r", "")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tool")
    parser.add_argument("work_dir", type=pathlib.Path)
    parser.add_argument("--emulator", default="")
    parser.add_argument("--cc", default="")
    args = parser.parse_args()
    tool = (args.emulator.split("|") if args.emulator else []) + [args.tool]
    args.work_dir.mkdir(parents=True, exist_ok=True)
    settings = ["--gamma", ",".join(GAMMAS), "--multiplier", "32", "--mode", "3", "--sub-mode", "2"]

    text_rows = [list(map(int, line.split())) for line in run(tool + settings).splitlines()]
    assert len(text_rows) == 256 and all(len(row) == 1 + len(GAMMAS) for row in text_rows)
    tables = [[row[1 + k] for row in text_rows] for k in range(len(GAMMAS))]

    documents = json.loads(run(tool + settings + ["--format", "json"]))
    assert [d["gamma"] for d in documents] == [float(g) for g in GAMMAS], documents
    for document, table in zip(documents, tables):
        assert document["table"] == table
        assert (document["levelMultiplier"], document["mode"], document["subMode"]) == (32, 3, 2)
        assert document["peakScale"] == 255 and document["status"] == 0
    single = json.loads(run(tool + ["--format=json"]))
    assert isinstance(single, dict) and len(single["table"]) == 256 and single["gamma"] == 2.2

    rows = list(csv.reader(io.StringIO(run(tool + settings + ["--format", "csv"]))))
    assert rows[0] == ["input"] + ["gamma=" + g for g in GAMMAS], rows[0]
    assert [[int(cell) for cell in row] for row in rows[1:]] == text_rows

    plot = args.work_dir / "plot.svg"
    run(tool + settings + ["--plot", str(plot)])
    root = ElementTree.parse(plot).getroot()
    assert root.tag == SVG + "svg", root.tag
    plot_area = root.find(f".//{SVG}g[@clip-path='url(#plot-area)']")
    curves = plot_area.findall(f"{SVG}polyline")
    assert len(curves) == len(GAMMAS), len(curves)
    for curve in curves:
        assert len(curve.get("points").split()) == 256, curve.get("points")[:80]
    texts = "".join(t.text or "" for t in root.iter(SVG + "text"))
    for gamma in GAMMAS:
        assert "\u03b3 = " + gamma in texts, gamma
    assert root.find(f"{SVG}title") is not None
    assert root.findall(f".//{SVG}circle[@class='toe-end']"), "no toe marked"

    if args.cc:
        source = args.work_dir / "table.c"
        c_table = run(tool + settings + ["--format", "c"])
        # The output compiles as it stands, then with a host that reads it.
        alone = args.work_dir / "alone.c"
        alone.write_text(c_table)
        subprocess.run([args.cc, "-std=c99", "-pedantic", "-Wall", "-Wextra", "-c", str(alone),
                        "-o", str(args.work_dir / "alone.o")], check=True)
        source.write_text(c_table +
                          "int main(void) { return gamma_curve_2[255] == %d ? 0 : 1; }\n" % tables[1][255])
        binary = args.work_dir / "table"
        subprocess.run([args.cc, "-std=c99", "-Wall", "-Wextra", "-pedantic", "-Werror",
                        "-Wno-unused-const-variable", str(source), "-o", str(binary)], check=True)
        subprocess.run([str(binary)], check=True)
    print("outputs of", args.tool, "parse back: json, csv, svg" + (", c" if args.cc else ""))


if __name__ == "__main__":
    try:
        main()
    except (AssertionError, subprocess.CalledProcessError, ElementTree.ParseError, ValueError) as error:
        print("FAILED:", repr(error), file=sys.stderr)
        sys.exit(1)
