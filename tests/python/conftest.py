"""The module under test comes from the build tree (PYTHONPATH); the tools it
must agree with are named by the test command."""

import datetime
import os
import pathlib
import subprocess

import pytest

SOURCE = pathlib.Path(__file__).resolve().parents[2]
DATA = SOURCE / "data"


@pytest.fixture(scope="session")
def design_exe() -> str:
    exe = os.environ.get("BREVANTIS_DESIGN_EXE")
    if not exe:
        pytest.fail("BREVANTIS_DESIGN_EXE names the brevantis-design to compare with")
    return exe


@pytest.fixture(scope="session")
def design_folders(design_exe, tmp_path_factory):
    """Each delivered design file through brevantis-design, once: its folder."""
    made = {}

    def folder(name: str) -> pathlib.Path:
        if name not in made:
            out = tmp_path_factory.mktemp("design") / pathlib.Path(name).stem
            run = subprocess.run([design_exe, str(DATA / name), "--out", str(out), "--jobs", "2"],
                                 capture_output=True, text=True, timeout=600)
            assert run.returncode == 0, run.stderr
            (out / "summary.txt").write_text(run.stdout)
            made[name] = out
        return made[name]

    return folder


@pytest.fixture(scope="session")
def fixed_clock_folders(tmp_path_factory):
    """Each delivered design file through brevantis-design with its clock
    fixed (7 March 2024, 9:05:07.250, UTC+1), once: its folder, dated as
    FIXED_CLOCK."""
    exe = os.environ.get("BREVANTIS_DESIGN_FIXED_CLOCK_EXE")
    if not exe:
        pytest.fail("BREVANTIS_DESIGN_FIXED_CLOCK_EXE names the brevantis-design with a fixed clock")
    made = {}

    def folder(name: str) -> pathlib.Path:
        if name not in made:
            out = tmp_path_factory.mktemp("fixed") / pathlib.Path(name).stem
            run = subprocess.run([exe, str(DATA / name), "--out", str(out), "--jobs", "2"],
                                 capture_output=True, text=True, timeout=600)
            assert run.returncode == 0, run.stderr
            made[name] = out
        return made[name]

    return folder


FIXED_CLOCK = datetime.datetime(2024, 3, 7, 9, 5, 7, 250000, tzinfo=datetime.timezone(datetime.timedelta(hours=1)))
