"""The full-wave verification from Python through openEMS, on one small hole
in WR-90 at the coarse mesh (two engine runs of some seconds each): its coupling against the
small-hole theory, its network reciprocal, the same estimate brevantis-design
writes for the same design, and Ctrl-C stopping the engine with its scratch
removed."""

import cmath
import contextlib
import io
import math
import os
import re
import signal
import subprocess
import threading
import time

import numpy as np
import pytest

import brevantis as bv
from touchstone_text import assert_network_is_file

# One 0.267 in hole 0.2 in from the side wall (a 40 dB one-hole coupler), lossless.
ONE_HOLE = """[coupler]
law = "binomial"
coupling_db = 40.0
apertures = 1
holes = "one"
edge_distance = 0.2
[guide]
standard = "WR-90"
[analysis]
step = 0.105
resistivity = 0
roughness = 0
"""
VERIFY = """[verify]
engine = "openems"
mesh = "coarse"
frequencies = 3
"""

A, B, T = 22.86, 10.16, 1.27  # WR-90 and its 0.05 in wall, mm


def hole_coupling_db(f_ghz: float, d: float, x: float) -> float:
    """Forward coupling (dB) of one round hole of diameter d (mm) at x from the
    side wall: Bethe's polarizabilities with Cohn's correction for the hole's
    size and the attenuation of its cut-off modes through the wall."""
    r = d / 2
    k = 2 * math.pi * f_ghz / 299.792458
    beta = math.sqrt(k * k - (math.pi / A) ** 2)
    wavelength = 2 * math.pi / k

    def polarizability(factor, cutoff):
        return (factor * r ** 3 / 3 / (1 - (cutoff / wavelength) ** 2)
                * math.exp(-2 * math.pi / cutoff * math.sqrt(1 - (cutoff / wavelength) ** 2) * T))

    ae, am = polarizability(2, 2.613 * r), polarizability(4, 3.412 * r)
    s2, c2 = math.sin(math.pi * x / A) ** 2, math.cos(math.pi * x / A) ** 2
    bracket = k * k * ae * s2 - am * (beta * beta * s2 + (math.pi / A) ** 2 * c2)
    return 20 * math.log10(abs(-1j * bracket / (A * B * beta)))


@pytest.fixture(scope="module")
def one_hole(tmp_path_factory):
    path = tmp_path_factory.mktemp("onehole") / "onehole.toml"
    path.write_text(ONE_HOLE)
    coupler = bv.read_design(path)
    said = io.StringIO()
    try:
        with contextlib.redirect_stderr(said):
            verified = coupler.verify(engine="openems", mesh="coarse", jobs=1, folder=path.parent / "models")
    except ValueError as e:
        if "openems" in str(e):
            pytest.skip("this build has no full-wave verification (Debian package openems)")
        raise
    SAID["verify"] = said.getvalue()
    return path, coupler, verified


# What the fixture's verification said on standard error.
SAID = {}


def test_the_cost_is_said_before_and_the_progress_while_it_runs(one_hole):
    lines = SAID["verify"].splitlines()
    assert re.fullmatch(r"Full-wave verification \(openEMS\), mesh coarse: 2 engine runs of [0-9,]+( to [0-9,]+)? "
                        r"cells, about .+ on 1 thread", lines[0]), lines
    progress = [line for line in lines[1:] if re.fullmatch(r"Full-wave: \d+ % done, about .+ left", line)]
    # The first of the two runs ends near half way: a tenth is said then at least.
    assert progress and len(progress) == len(lines) - 1, lines
    shares = [int(line.split()[1]) for line in progress]
    assert shares == sorted(set(shares)) and shares[-1] >= 40, lines


def test_the_coupling_is_the_small_hole_theory_s_within_what_the_coarse_staircase_allows(one_hole):
    # As the engine's own tests: the staircase of the coarse grid (12 cells
    # across the hole) couples more than the round hole, by about a dB, and
    # the theory is good to about half a dB for a hole this size.
    _, coupler, v = one_hole
    d, x = coupler.diameters[0] * 25.4, coupler.edge_distances[0] * 25.4
    f = v.network.frequency.f / 1e9
    theory = np.array([-hole_coupling_db(g, d, x) for g in f])
    assert (v.coupling_db < theory + 1).all() and (v.coupling_db > theory - 2).all()
    assert (v.coupling_uncertainty_db > 0).all()
    # The figures are the network's.
    np.testing.assert_allclose(v.coupling_db, -v.network.s_db[:, 2, 0], atol=1e-9)
    assert v.network.is_reciprocal(tol=1e-3)
    assert [r["name"] for r in v.runs] == ["coarse", "coarse-offset"]
    assert len(f) == 81 and f[0] == pytest.approx(8.2) and f[-1] == pytest.approx(12.4)


def test_the_estimate_is_the_design_tool_s(one_hole, design_exe, tmp_path):
    path, _, v = one_hole
    design = tmp_path / "onehole.toml"
    design.write_text(ONE_HOLE + VERIFY)
    run = subprocess.run([design_exe, str(design), "--out", str(tmp_path / "out"), "--jobs", "1"],
                         capture_output=True, text=True, timeout=600)
    assert run.returncode == 0, run.stderr
    # Its frequencies written in their shortest form, without a float's noise.
    assert_network_is_file(v.network, (tmp_path / "out" / "fullwave.s4p").read_text(), shortest_frequencies=True)


def test_the_engine_s_models_are_kept_in_the_folder_asked(one_hole):
    path, _, _ = one_hole
    models = path.parent / "models"
    assert sorted(os.listdir(models)) == ["coarse-offset-port1.xml", "coarse-port1.xml"]
    assert all("<openEMS>" in (models / name).read_text() for name in os.listdir(models))


BAD = {
    "an unknown mesh": (dict(engine="openems", mesh="finest"),
                        'verify.mesh = "finest": must be "coarse", "fine", "xfine", "xxfine" or "converged"'),
    "a mesh the finite elements do not have": (dict(mesh="xxfine"),
                                               'verify.mesh = "xxfine": must be "coarse", "fine", "xfine" or '
                                               '"converged"'),
    "an unknown engine": (dict(engine="hfss"), 'verify.engine = "hfss": must be "fem" or "openems"'),
    "a frequency outside the band": (dict(frequencies_ghz=[13.0]), "not in the band 8.2 to 12.4 GHz"),
}


@pytest.mark.parametrize("case", BAD)
def test_bad_requests_raise_with_their_message(case, one_hole):
    _, coupler, _ = one_hole
    kwargs, words = BAD[case]
    with pytest.raises(ValueError, match=re.escape(words)):
        coupler.verify(**kwargs)


def test_ctrl_c_stops_the_engine_and_removes_its_scratch(one_hole, tmp_path, monkeypatch):
    _, coupler, _ = one_hole
    monkeypatch.setenv("TMPDIR", str(tmp_path))
    sent = []
    timer = threading.Timer(1.0, lambda: (sent.append(time.monotonic()), os.kill(os.getpid(), signal.SIGINT)))
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            coupler.verify(engine="openems", mesh="fine", jobs=1)
        stopped = time.monotonic()
    finally:
        timer.cancel()
    assert sent and stopped - sent[0] < 2.0
    assert list(tmp_path.iterdir()) == []
