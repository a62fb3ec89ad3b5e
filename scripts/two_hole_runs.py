#!/usr/bin/python3
"""The finite-element engine on two equal holes (or two equal pairs) at a few
spacings, and on one of them alone: the holes' interaction along the coupler,
which the calibration of the hole alone does not hold, measured where nothing
else differs.

Writes each case's holes and the engine's four waves for a wave into port 1
(S11, S21, S31, S41, real and imaginary, referred to the first and the last
hole's centre) at 15 frequencies across the guide's band, of the two and of
the one alone, to data/two-hole-runs.json.

    PYTHONPATH=build/python taskset -c 0-7 scripts/two_hole_runs.py [--jobs 8] [--only NAME ...]
"""

import argparse
import json
import os
import sys
import time
import warnings

import numpy as np

import brevantis as bv
from run_stamp import run_stamp

FREQUENCIES = 15
WR90 = dict(width=0.9, height=0.4, wall=0.05)
WR284 = dict(width=2.84, height=1.34, wall=0.08)
WR62 = dict(width=0.622, height=0.311, wall=0.04)

# name, guide, holes, diameter, edge distance, spacing (in), band (GHz)
CASES = [
    ("WR-90 two holes 0.25 in, x 0.2 in, 0.36 in apart", WR90, "one", 0.25, 0.2, 0.36, (8.2, 12.4)),
    ("WR-90 two holes 0.25 in, x 0.2 in, 0.5 in apart", WR90, "one", 0.25, 0.2, 0.5, (8.2, 12.4)),
    ("WR-90 two holes 0.25 in, x 0.2 in, 0.8 in apart", WR90, "one", 0.25, 0.2, 0.8, (8.2, 12.4)),
    ("WR-90 two holes 0.25 in, x 0.2 in, 1.2 in apart", WR90, "one", 0.25, 0.2, 1.2, (8.2, 12.4)),
    ("WR-90 two pairs 0.3 in, x 0.25 in, 0.42 in apart", WR90, "pair", 0.3, 0.25, 0.42, (8.2, 12.4)),
    ("WR-284 two pairs 0.85 in, x 0.71 in, 1.0 in apart", WR284, "pair", 0.85, 0.71, 1.0, (2.6, 3.95)),
    # The 10 dB WR-284 coupler's largest pairs and its fourth from the end, at its spacing.
    ("WR-284 two pairs 1.0978 in, x 0.6339 in, 1.2739 in apart", WR284, "pair", 1.0978417, 0.633898, 1.2739375,
     (2.6, 3.95)),
    ("WR-284 two pairs 0.8803 in, x 0.6339 in, 1.2739 in apart", WR284, "pair", 0.8802756, 0.633898, 1.2739375,
     (2.6, 3.95)),
    # How the largest pairs' interaction falls with the spacing, with the size, and away from the side walls.
    ("WR-284 two pairs 1.0978 in, x 0.6339 in, 1.6 in apart", WR284, "pair", 1.0978417, 0.633898, 1.6, (2.6, 3.95)),
    ("WR-284 two pairs 1.0978 in, x 0.6339 in, 2.0 in apart", WR284, "pair", 1.0978417, 0.633898, 2.0, (2.6, 3.95)),
    ("WR-284 two pairs 1.0229 in, x 0.6339 in, 1.2739 in apart", WR284, "pair", 1.0229101, 0.633898, 1.2739375,
     (2.6, 3.95)),
    ("WR-284 two pairs 0.7 in, x 0.6339 in, 0.9 in apart", WR284, "pair", 0.7, 0.633898, 0.9, (2.6, 3.95)),
    ("WR-284 two pairs 1.0978 in, x 0.8 in, 1.2739 in apart", WR284, "pair", 1.0978417, 0.8, 1.2739375, (2.6, 3.95)),
    ("WR-284 two holes 1.0978 in, x 0.8 in, 1.2739 in apart", WR284, "one", 1.0978417, 0.8, 1.2739375, (2.6, 3.95)),
    ("WR-284 two holes 0.85 in, x 0.8 in, 1.0 in apart", WR284, "one", 0.85, 0.8, 1.0, (2.6, 3.95)),
    ("WR-90 two holes 0.3 in, x 0.25 in, 0.4 in apart", WR90, "one", 0.3, 0.25, 0.4, (8.2, 12.4)),
    ("WR-90 two pairs 0.3 in, x 0.25 in, 0.6 in apart", WR90, "pair", 0.3, 0.25, 0.6, (8.2, 12.4)),
    # The 30 dB WR-62 coupler's largest holes and a smaller pair of them at its spacing.
    ("WR-62 two holes 0.1786 in, x 0.1354 in, 0.2688 in apart", WR62, "one", 0.1786495, 0.1354003, 0.2688125,
     (12.4, 18.0)),
    ("WR-62 two holes 0.1786 in, x 0.1354 in, 0.35 in apart", WR62, "one", 0.1786495, 0.1354003, 0.35, (12.4, 18.0)),
    ("WR-62 two holes 0.1526 in, x 0.1354 in, 0.2688 in apart", WR62, "one", 0.1526054, 0.1354003, 0.2688125,
     (12.4, 18.0)),
]


def coupler(case, model, count=2):
    name, guide, holes, d, x, s, band = case
    return bv.from_holes([d] * count, [x] * count, [s] * (count - 1), centre_ghz=sum(band) / 2, holes=holes,
                         guide=bv.Guide(**guide), band=band, resistivity=0, roughness=0, model=model)


def waves(fw):
    s1 = fw.network.s[:, :, 0]
    return {k: [[round(float(v.real), 7), round(float(v.imag), 7)] for v in s1[:, i]]
            for i, k in enumerate(("s11", "s21", "s31", "s41"))}


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    p.add_argument("--level", default="fine")
    p.add_argument("--out", default=os.path.join(root, "data", "two-hole-runs.json"))
    p.add_argument("--only", nargs="*")
    args = p.parse_args()
    kept = {}
    if os.path.exists(args.out):
        with open(args.out) as fh:
            kept = {c["name"]: c for c in json.load(fh)["cases"]}
    warnings.simplefilter("ignore", bv.DesignCaution)
    out = []
    for case in CASES:
        name, guide, holes, d, x, s, band = case
        if args.only and not any(name.startswith(o) for o in args.only):
            if name in kept:
                out.append(kept[name])
            continue
        f = list(np.linspace(band[0], band[1], FREQUENCIES))
        started = time.time()
        fw, one = (coupler(case, "classical", count).verify(engine="fem", mesh=args.level, frequencies_ghz=f,
                                                            jobs=args.jobs, progress=False) for count in (2, 1))
        seconds = time.time() - started
        out.append({
            "name": name, "level": args.level, "seconds": round(seconds, 1), "threads": args.jobs,
            "guide": [guide["width"], guide["height"], guide["wall"]], "holes": holes, "diameter": d,
            "edge_distance": x, "spacing": s, "band": list(band), "frequencies_ghz": [float(v) for v in f],
            "waves": waves(fw), "waves_alone": waves(one),
            "coupling_uncertainty_db": [round(float(v), 4) for v in fw.coupling_uncertainty_db],
        })
        print(f"{name}: {args.level}, {seconds / 60:.1f} min on {args.jobs} threads", flush=True)
        write(args.out, out, root)
    write(args.out, out, root)


def write(path, out, root):
    version, now = run_stamp(root)
    with open(path, "w") as fh:
        json.dump({"made_by": "scripts/two_hole_runs.py", "version": version, "date": now, "cases": out}, fh,
                  indent=1)
        fh.write("\n")


if __name__ == "__main__":
    sys.exit(main())
