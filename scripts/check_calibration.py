#!/usr/bin/python3
"""The calibrated hole model against the finite elements, away from its grid.

Runs the finite-element engine (the Python module's verify) on single holes
and pairs that are not points of the calibration's grid, at the level
"converged" (coarse, fine and xfine extrapolated), and on whole couplers
(the 20 dB WR-90 example of 7 pairs, a 30 dB WR-62 coupler of 11 single
holes, a 10 dB WR-284 coupler of 12 pairs, a 15 dB WR-137 coupler of 10
pairs) at the level "fine" (--coupler-level; coarse and fine; their xfine
level needs 12 GB a process and more), and writes each
case's holes, the engine's coupling at every frequency and the classical
and calibrated models' beside it to data/calibration-checks.json, and a
table of the largest errors on standard output.

    PYTHONPATH=build/python taskset -c 0-7 scripts/check_calibration.py [--jobs 8] [--only NAME ...]

About 25 minutes on 8 cores, most of it the WR-284 coupler.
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

FREQUENCIES = 15  # across each band


def held_out_hole(name, guide, holes, d, x, band, level="converged"):
    g = bv.Guide(**guide)
    return name, level, lambda model: bv.from_holes(
        [d], [x], [2 * d], centre_ghz=sum(band) / 2, holes=holes, guide=g, band=band, resistivity=0, roughness=0,
        model=model)


def cases(coupler_level="fine"):
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(here)
    return [
        # Single holes and pairs off the grid (d/a, place and T/d between its nodes; guides of other b/a).
        held_out_hole("WR-90 hole 0.25 in, x 0.2 in, wall 0.05 in", dict(width=0.9, height=0.4, wall=0.05), "one",
                      0.25, 0.2, (8.2, 12.4)),
        held_out_hole("WR-62 hole 0.2 in, x 0.22 in, wall 0.04 in", dict(width=0.622, height=0.311, wall=0.04),
                      "one", 0.2, 0.22, (12.4, 18.0)),
        held_out_hole("WR-90 pair 0.3 in, x 0.25 in, wall 0.05 in", dict(width=0.9, height=0.4, wall=0.05), "pair",
                      0.3, 0.25, (8.2, 12.4)),
        held_out_hole("WR-284 pair 0.85 in, x 0.71 in, wall 0.08 in", dict(width=2.84, height=1.34, wall=0.08),
                      "pair", 0.85, 0.71, (2.6, 3.95)),
        # Walls between the T/d nodes either side of the classical model's change of wall formula (0.1).
        held_out_hole("WR-90 hole 0.25 in, x 0.2 in, wall 0.021 in", dict(width=0.9, height=0.4, wall=0.021),
                      "one", 0.25, 0.2, (8.2, 12.4)),
        held_out_hole("WR-90 pair 0.33 in, x 0.23 in, wall 0.045 in", dict(width=0.9, height=0.4, wall=0.045),
                      "pair", 0.33, 0.23, (8.2, 12.4)),
        # The largest pair of the WR-284 coupler below, alone: the calibration's hole without its neighbours.
        held_out_hole("WR-284 pair 1.0978 in, x 0.6339 in, wall 0.08 in", dict(width=2.84, height=1.34, wall=0.08),
                      "pair", 1.0978417, 0.633898, (2.6, 3.95), level="fine"),
        ("WR-90 20 dB example, 7 pairs (data/wr90-20db.toml)", coupler_level,
         lambda model: from_design(os.path.join(root, "data", "wr90-20db.toml"), model)),
        ("WR-62 30 dB, 11 single holes", coupler_level,
         lambda model: bv.synthesise(law="chebyshev", coupling_db=30, apertures=11, holes="one",
                                     guide=bv.Guide("WR-62"), model=model)),
        ("WR-284 10 dB, 12 pairs", coupler_level,
         lambda model: bv.synthesise(law="chebyshev", coupling_db=10, apertures=12, holes="pair",
                                     guide=bv.Guide("WR-284"), model=model)),
        # A guide the calibration's runs and the two-hole runs have none of, its largest holes cautioned.
        ("WR-137 15 dB, 10 pairs", coupler_level,
         lambda model: bv.synthesise(law="chebyshev", coupling_db=15, apertures=10, holes="pair",
                                     guide=bv.Guide("WR-137"), model=model)),
    ]


def from_design(path, model):
    # The example's own holes and walls, on the model asked for.
    c = bv.read_design(path)
    return bv.from_holes(c.diameters, c.edge_distances, c.spacings, centre_ghz=c.design_centre_ghz, holes=c.holes,
                         guide=c.guide, band=c.band, material=c.wall_material[0], roughness=c.wall_material[2],
                         model=model)


def models_again(path):
    with open(path) as fh:
        checks = json.load(fh)
    made = {name: make for name, _, make in cases()}
    warnings.simplefilter("ignore", bv.DesignCaution)
    for case in checks["cases"]:
        f = case["frequencies_ghz"]
        calibrated = made[case["name"]]("calibrated")
        case["classical_coupling_db"] = [round(float(v), 4) for v in coupling_db(made[case["name"]]("classical"), f)]
        case["calibrated_coupling_db"] = [round(float(v), 4) for v in coupling_db(calibrated, f)]
        case["calibrated_cautions"] = list(calibrated.cautions)
    with open(path, "w") as fh:
        json.dump(checks, fh, indent=1)
        fh.write("\n")
    table(checks["cases"])


def table(cases):
    print("| case | level | classical error (dB) | calibrated error (dB) |")
    print("|---|---|---|---|")
    for c in cases:
        e = np.array(c["engine_coupling_db"])
        cl = np.array(c["classical_coupling_db"]) - e
        ca = np.array(c["calibrated_coupling_db"]) - e
        print(f"| {c['name']} | {c['level']} | {cl.min():+.2f} to {cl.max():+.2f} | {ca.min():+.2f} to {ca.max():+.2f} |")


def coupling_db(c, f):
    return -20 * np.log10(np.abs(c.network(f).s[:, 2, 0]))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(here)
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    p.add_argument("--out", default=os.path.join(root, "data", "calibration-checks.json"))
    p.add_argument("--only", nargs="*", help="the cases whose names start so (the others kept from --out)")
    p.add_argument("--coupler-level", default="fine",
                   help='the whole couplers\' engine level ("converged" needs 12 GB a solver process and more)')
    p.add_argument("--models-only", action="store_true",
                   help="the models' columns afresh beside the engine's results already in --out")
    args = p.parse_args()
    if args.models_only:
        return models_again(args.out)
    kept = {}
    if args.only and os.path.exists(args.out):
        with open(args.out) as fh:
            kept = {c["name"]: c for c in json.load(fh)["cases"]}
    out = []
    warnings.simplefilter("ignore", bv.DesignCaution)
    for name, level, make in cases(args.coupler_level):
        if args.only and not any(name.startswith(o) for o in args.only):
            if name in kept:
                out.append(kept[name])
            continue
        classical, calibrated = make("classical"), make("calibrated")
        low, high = classical.band
        f = list(np.linspace(low, high, FREQUENCIES))
        started = time.time()
        fw = classical.verify(engine="fem", mesh=level, frequencies_ghz=f, jobs=args.jobs, progress=False)
        seconds = time.time() - started
        case = {
            "name": name, "level": level, "seconds": round(seconds, 1), "threads": args.jobs,
            "guide": [classical.guide.width, classical.guide.height, classical.guide.wall], "units": classical.units,
            "holes": classical.holes, "diameters": list(classical.diameters),
            "edge_distances": list(classical.edge_distances), "spacings": list(classical.spacings),
            "centre_ghz": classical.design_centre_ghz, "band": [low, high],
            "material": classical.wall_material[0], "resistivity": classical.wall_material[1],
            "roughness": classical.wall_material[2],
            "frequencies_ghz": [float(v) for v in f],
            "engine_coupling_db": [round(float(v), 4) for v in fw.coupling_db],
            "engine_uncertainty_db": [round(float(v), 4) for v in fw.coupling_uncertainty_db],
            "classical_coupling_db": [round(float(v), 4) for v in coupling_db(classical, f)],
            "calibrated_coupling_db": [round(float(v), 4) for v in coupling_db(calibrated, f)],
            "calibrated_cautions": list(calibrated.cautions),
        }
        out.append(case)
        print(f"{name}: {level}, {seconds / 60:.1f} min on {args.jobs} threads", flush=True)
    version, now = run_stamp(root)
    with open(args.out, "w") as fh:
        json.dump({"made_by": "scripts/check_calibration.py", "version": version, "date": now, "cases": out}, fh,
                  indent=1)
        fh.write("\n")
    table(out)


if __name__ == "__main__":
    sys.exit(main())
