#!/usr/bin/python3
"""The calibration of the hole model on the finite elements.

Runs the finite-element engine the tools ship (through the Python module's
verify, mesh "fine": the levels coarse and fine, the fine one's matrices
kept) on a grid of single holes and of pairs in a guide of one height to
width, and writes each
hole's four waves (S11, S21, S31, S41 at the hole's centre, lossless walls)
at every frequency of the grid to the calibration file the tools read
(data/hole-calibration.txt), with the settings that made it.

The grid is normalised so that one table serves every guide:
  d/a     the diameter against the guide's width;
  place   where the hole sits between the nearest and the farthest its
          diameter allows: (x - d/2) / (a/2 - d/2) for a single hole (0 at
          the side wall, 1 on the centre line), (x - d/2) / (a/2 - d) for a
          pair at x and a - x (1 when the two holes touch);
  T/d     the wall's thickness against the diameter;
  f/fc    the frequency against the guide's TE10 cut-off;
and each guide's height to width (b/a) is a block of the file, the guide
0.9 x 0.4 in first (b/a 0.444, WR-90's), then 0.9 x 0.45 in (b/a 0.5,
WR-62's and WR-28's) appended:

    PYTHONPATH=build/python taskset -c 0-7 scripts/calibrate_holes.py [--workers 8] [--out FILE]
    PYTHONPATH=build/python taskset -c 0-7 scripts/calibrate_holes.py --height 0.45 --append
    PYTHONPATH=build/python scripts/calibrate_holes.py --fill

About 27 minutes a block on 8 cores (one solver process a core, one thread each).
With --fill it runs only the grid's points the file's blocks lack (after a
node was added to an axis) and writes the file again with them.
"""

import argparse
import multiprocessing
import os
import sys
import time
import warnings

from run_stamp import run_stamp

# One thread a solver process: several processes at once use the cores better.
os.environ["OMP_NUM_THREADS"] = "1"
os.environ["OPENBLAS_NUM_THREADS"] = "1"

WIDTH_IN = 0.9  # the calibration guide's width, inches
MESH = "fine"          # the verification's mesh; its finer level is kept
LEVEL = "fine"
D_OVER_A = (0.10, 0.17, 0.24, 0.31, 0.38, 0.45)
PLACE_ONE = (0.15, 0.35, 0.55, 0.75, 1.0)
PLACE_PAIR = (0.15, 0.4, 0.65, 0.9)
# 0.1 is where the classical model's wall-thickness formula changes (2 T / d = 0.2):
# the model's waves have a kink there that the calibration's excess must follow.
T_OVER_D = (0.05, 0.075, 0.1, 0.125, 0.15, 0.3, 0.6)
F_OVER_FC = tuple(round(1.2 + 0.05 * k, 2) for k in range(15))  # 1.2 to 1.9
C_IN_GHZ = 11.802852677165355  # light in inches a nanosecond


def centre_of(kind, d, place, a):
    far = a / 2 if kind == "one" else a / 2 - d / 2
    return d / 2 + place * (far - d / 2)


def one_case(case):
    """The engine's waves of one hole or pair: rows of text, and its seconds."""
    import brevantis as bv
    kind, d_a, place, t_d, b = case
    a = WIDTH_IN
    d = d_a * a
    fc = C_IN_GHZ / (2 * a)
    f = [r * fc for r in F_OVER_FC]
    g = bv.Guide(width=a, height=b, wall=t_d * d)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")  # a grid hole may be outside what the design checks like
        c = bv.from_holes([d], [centre_of(kind, d, place, a)], [2 * d], centre_ghz=sum(f) / len(f), holes=kind,
                          guide=g, band=(f[0], f[-1]), resistivity=0, roughness=0)
        started = time.time()
        fw = c.verify(engine="fem", mesh=MESH, frequencies_ghz=f, jobs=1, progress=False)
    run = next(r for r in fw.runs if r["name"] == LEVEL)
    s = run["network"].s
    rows = []
    for k, r in enumerate(F_OVER_FC):
        waves = " ".join(f"{s[k, i, 0].real:+.6e} {s[k, i, 0].imag:+.6e}" for i in (0, 1, 2, 3))
        rows.append(f"{kind} {d_a:.4f} {place:.4f} {t_d:.4f} {r:.4f} {waves}")
    return rows, time.time() - started, int(run["unknowns"])


def grid(b):
    cases = [("one", d, p, t, b) for d in D_OVER_A for p in PLACE_ONE for t in T_OVER_D]
    cases += [("pair", d, p, t, b) for d in D_OVER_A for p in PLACE_PAIR for t in T_OVER_D]
    # The largest first, so that the last workers are not left with them.
    return sorted(cases, key=lambda c: -c[1])


def row_key(row):
    kind, *numbers = row.split()[:5]
    return kind, *(float(v) for v in numbers)


def run(cases, workers):
    results = {}
    with multiprocessing.Pool(workers) as pool:
        for n, (case, (rows, seconds, unknowns)) in enumerate(
                zip(cases, pool.imap(one_case, cases)), 1):
            results[case] = rows
            print(f"{n}/{len(cases)} {case[0]} d/a {case[1]} place {case[2]} T/d {case[3]}: "
                  f"{unknowns} unknowns, {seconds:.1f} s", flush=True)
    return results


def axes_lines():
    return ["d/a " + " ".join(f"{v:.4f}" for v in D_OVER_A),
            "place-one " + " ".join(f"{v:.4f}" for v in PLACE_ONE),
            "place-pair " + " ".join(f"{v:.4f}" for v in PLACE_PAIR),
            "T/d " + " ".join(f"{v:.4f}" for v in T_OVER_D),
            "f/fc " + " ".join(f"{v:.4f}" for v in F_OVER_FC)]


def fill(path, workers, root):
    """The grid's points the file's blocks lack, run and merged into it."""
    with open(path) as fh:
        lines = fh.read().splitlines()
    axes_at = next(i for i, l in enumerate(lines) if l.startswith("d/a "))
    header = [l for l in lines[:axes_at] if l.startswith("#")]
    blocks = []  # each block's comments, height and rows
    comments = []
    for line in lines[axes_at:]:
        if line.startswith("#"):
            comments.append(line)
        elif line.startswith("guide "):
            blocks.append((comments, float(line.split()[2]), []))
            comments = []
        elif line.startswith(("one ", "pair ")):
            blocks[-1][2].append(line)
    cases = []
    for _, height, rows in blocks:
        have = {row_key(r)[:4] for r in rows}
        cases += [c for c in grid(height) if (c[0], round(c[1], 4), round(c[2], 4), round(c[3], 4)) not in have]
    if not cases:
        print(f"{path}: every point of the grid is there")
        return
    started = time.time()
    results = run(sorted(cases, key=lambda c: -c[1]), workers)
    wall = time.time() - started
    version, now = run_stamp(root)
    with open(path, "w") as fh:
        fh.write("\n".join(header + axes_lines()) + "\n")
        for comments, height, rows in blocks:
            new = [r for case, made in results.items() if case[4] == height for r in made]
            if new:
                comments = comments + [f"# {len(new) // len(F_OVER_FC)} points added: version {version}, {now}, "
                                       f"{wall / 60:.1f} min on {workers} cores for all blocks"]
            fh.write("\n".join(comments) + f"\nguide {WIDTH_IN!r} {height!r}\n")
            fh.write("\n".join(sorted(rows + new, key=row_key)) + "\n")
    print(f"{len(cases)} cases in {wall / 60:.1f} min on {workers} workers: {path}")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(here)
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--workers", type=int, default=len(os.sched_getaffinity(0)))
    p.add_argument("--out", default=os.path.join(root, "data", "hole-calibration.txt"))
    p.add_argument("--height", type=float, default=0.4, help="the calibration guide's height, inches (width 0.9)")
    p.add_argument("--append", action="store_true", help="a block of this height after the file's others")
    p.add_argument("--fill", action="store_true", help="only the grid's points the file's blocks lack, merged into it")
    args = p.parse_args()
    if args.fill:
        return fill(args.out, args.workers, root)
    cases = grid(args.height)
    if args.append and not os.path.exists(args.out):
        sys.exit(f"{args.out}: no calibration to append to")
    started = time.time()
    results = run(cases, args.workers)
    wall = time.time() - started
    version, now = run_stamp(root)
    axes = axes_lines()
    block = (f"# block b/a {args.height / WIDTH_IN:.4f}: version {version}, {now}, {wall / 60:.1f} min on "
             f"{args.workers} cores ({args.workers} solver processes of one thread)\n"
             f"guide {WIDTH_IN!r} {args.height!r}\n")
    if args.append:
        with open(args.out) as fh:
            present = fh.read().splitlines()
        if not all(line in present for line in axes):
            sys.exit(f"{args.out} has other axes than this grid's")
        mode = "a"
    else:
        mode = "w"
    with open(args.out, mode) as fh:
        if not args.append:
            fh.write("# The hole model's calibration: the finite-element engine's waves of single holes and pairs.\n")
            fh.write("# Made by scripts/calibrate_holes.py; do not edit.\n")
            fh.write(f"# engine: finite elements, verify mesh {MESH}, the {LEVEL} level's matrices "
                     "(rim cells of 1/50 of the diameter, degree 2), lossless walls\n")
            fh.write("# columns: holes d/a place T/d f/fc, then S11 S21 S31 S41 (re im) at the hole's centre;\n")
            fh.write("# a block of rows for each guide (width and height, inches)\n")
            fh.write("\n".join(axes) + "\n")
        fh.write(block)
        for case in sorted(results):
            fh.write("\n".join(results[case]) + "\n")
    print(f"{len(cases)} cases in {wall / 60:.1f} min on {args.workers} workers: {args.out}")


if __name__ == "__main__":
    sys.exit(main())
