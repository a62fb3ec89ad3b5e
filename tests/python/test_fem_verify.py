"""The full-wave verification from Python through the finite elements, on
one small hole in WR-90 at the coarse mesh (two solver runs of some seconds
each): the progress it reports, its network passive and reciprocal, the same
estimate brevantis-design writes for the same design, the solver's requests
kept in the folder asked, and Ctrl-C stopping the solver with its scratch
removed."""

import os
import signal
import subprocess
import threading
import time

import numpy as np
import pytest

import brevantis as bv
from test_fullwave import ONE_HOLE
from touchstone_text import assert_network_is_file

VERIFY = """[verify]
mesh = "coarse"
frequencies = 3
"""


@pytest.fixture(scope="module")
def one_hole(tmp_path_factory):
    path = tmp_path_factory.mktemp("femhole") / "onehole.toml"
    path.write_text(ONE_HOLE)
    coupler = bv.read_design(path)
    heard = []
    try:
        verified = coupler.verify(engine="fem", mesh="coarse", jobs=2, folder=path.parent / "models",
                                  progress=lambda line, share: heard.append((line, share)))
    except ValueError as e:
        if "dolfinx" in str(e):
            pytest.skip("this build has no finite elements (python3-dolfinx-complex, python3-gmsh)")
        raise
    return path, coupler, verified, heard


def test_the_plan_and_each_level_are_said_before_they_run_and_the_share_grows(one_hole):
    _, _, v, heard = one_hole
    lines = [line for line, share in heard if line]
    assert lines[0].startswith("Full-wave verification (finite elements), mesh coarse: 2 solver runs of about ")
    assert any(line.startswith("  rough: ") and " unknowns (" in line for line in lines)
    assert any(line.startswith("  coarse: ") and " unknowns (" in line for line in lines)
    shares = [share for line, share in heard if not line]
    assert shares and shares == sorted(shares) and shares[-1] == pytest.approx(1, abs=0.2)
    assert v.engine == "finite elements"
    assert [r["name"] for r in v.runs] == ["rough", "coarse"]
    assert all(r["unknowns"] > 1000 and r["seconds"] > 0 for r in v.runs)


def test_the_network_is_passive_reciprocal_and_its_figures_are_its_own(one_hole):
    _, _, v, _ = one_hole
    s = v.network.s
    assert np.linalg.svd(s, compute_uv=False).max() < 1 + 1e-4
    assert np.abs(s - np.transpose(s, (0, 2, 1))).max() < 1e-12
    assert np.abs((np.abs(s[:, :, 0]) ** 2).sum(axis=1) - 1).max() < 1e-4
    np.testing.assert_allclose(v.coupling_db, -v.network.s_db[:, 2, 0], atol=1e-9)
    # Its uncertainty is the change from the level below, a small part of a dB.
    assert (v.coupling_uncertainty_db > 0).all() and (v.coupling_uncertainty_db < 0.3).all()


def test_the_estimate_is_the_design_tool_s(one_hole, design_exe, tmp_path):
    _, _, v, _ = one_hole
    design = tmp_path / "onehole.toml"
    design.write_text(ONE_HOLE + VERIFY)
    run = subprocess.run([design_exe, str(design), "--out", str(tmp_path / "out"), "--jobs", "2"],
                         capture_output=True, text=True, timeout=600)
    assert run.returncode == 0, run.stderr
    assert_network_is_file(v.network, (tmp_path / "out" / "fullwave.s4p").read_text(), shortest_frequencies=False)


def test_the_solver_s_requests_are_kept_in_the_folder_asked(one_hole):
    path, _, _, _ = one_hole
    models = path.parent / "models"
    assert sorted(os.listdir(models)) == ["coarse.json", "rough.json"]
    assert '"rim_cells": 25' in (models / "coarse.json").read_text()


def test_ctrl_c_stops_the_solver_and_removes_its_scratch(one_hole, tmp_path, monkeypatch):
    _, coupler, _, _ = one_hole
    monkeypatch.setenv("TMPDIR", str(tmp_path))
    sent = []
    timer = threading.Timer(3.0, lambda: (sent.append(time.monotonic()), os.kill(os.getpid(), signal.SIGINT)))
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            coupler.verify(engine="fem", mesh="converged", jobs=1, progress=False)
        stopped = time.monotonic()
    finally:
        timer.cancel()
    # SIGTERM to the solver's process group, SIGKILL after the grace period at most.
    assert sent and stopped - sent[0] < 7.0
    assert list(tmp_path.iterdir()) == []
