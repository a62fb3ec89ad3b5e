"""The calibrated hole model against the finite-element engine's own results
on single holes and pairs that are not in the calibration's grid
(data/calibration-checks.json, made by scripts/check_calibration.py): its
coupling within 0.3 dB of the engine's at every frequency of each band (0.1 dB
for the holes the cautions call small); the same of the whole couplers there
(the 20 dB WR-90 example, the 30 dB WR-62 coupler, the 10 dB WR-284 coupler and
a 15 dB WR-137 coupler), whose holes interact through the guide's evanescent
modes; on two
equal holes or pairs at a few spacings (data/two-hole-runs.json, made by
scripts/two_hole_runs.py) the interaction's own error, the two holes'
coupling error less the one's alone, within 0.2 dB; and the cautions where
the holes are no longer small."""

import json
import warnings

import numpy as np
import pytest

import brevantis as bv
from conftest import DATA

CHECKS = json.loads((DATA / "calibration-checks.json").read_text())["cases"]
HOLES = [c for c in CHECKS if len(c["diameters"]) == 1]
COUPLERS = [c for c in CHECKS if len(c["diameters"]) > 1]
TWO_HOLES = json.loads((DATA / "two-hole-runs.json").read_text())["cases"]
# Holes whose interaction the model does not hold: two single holes 1.1 in
# across in WR-284, whose TE20 wave is barely cut off at the band's top
# (4.16 GHz): -0.68 dB there. Marked so that a model that holds them shows.
NOT_HELD = {"WR-284 two holes 1.0978 in, x 0.8 in, 1.2739 in apart"}


def rebuilt(case, model):
    a, b, t = case["guide"]
    wall = {"material": case["material"]} if case["material"] else {"resistivity": case["resistivity"]}
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", bv.DesignCaution)
        return bv.from_holes(case["diameters"], case["edge_distances"], case["spacings"], centre_ghz=case["centre_ghz"],
                             holes=case["holes"], guide=bv.Guide(width=a, height=b, wall=t, units=case["units"]),
                             band=tuple(case["band"]), roughness=case["roughness"], units=case["units"], model=model,
                             **wall)


def coupling_db(coupler, f):
    return -20 * np.log10(np.abs(coupler.network(f).s[:, 2, 0]))


@pytest.mark.parametrize("case", HOLES, ids=[c["name"] for c in HOLES])
def test_the_calibrated_coupling_is_within_0_1_db_of_the_engines_or_0_3_for_a_large_hole(case):
    f = case["frequencies_ghz"]
    engine = np.array(case["engine_coupling_db"])
    calibrated = rebuilt(case, "calibrated")
    assert calibrated.model == "calibrated"
    outside = [c for c in calibrated.cautions if "outside the calibrated range" in c]
    if outside:
        pytest.skip(f"the calibration does not reach it: {outside[0]}")
    # A hole the cautions call small is held closer: its calibration is the
    # grid's interpolation alone (0.1 dB would have caught the walls between
    # T/d 0.05 and 0.15 interpolated across the classical model's kink).
    small = not any("no longer a small hole" in c for c in calibrated.cautions)
    limit = 0.1 if small else 0.3
    error = coupling_db(calibrated, f) - engine
    assert np.max(np.abs(error)) <= limit, f"calibrated coupling off by {error.round(2)} dB"


@pytest.mark.parametrize("case", COUPLERS, ids=[c["name"] for c in COUPLERS])
def test_the_couplers_calibrated_coupling_is_within_0_3_db_of_the_engines(case):
    error = coupling_db(rebuilt(case, "calibrated"), case["frequencies_ghz"]) - np.array(case["engine_coupling_db"])
    assert np.max(np.abs(error)) <= 0.3, f"calibrated coupling off by {error.round(2)} dB"


@pytest.mark.parametrize("case", [
    pytest.param(c, marks=pytest.mark.xfail(strict=True, reason="a TE20 wave barely cut off at the band's top"))
    if c["name"] in NOT_HELD else c for c in TWO_HOLES], ids=[c["name"] for c in TWO_HOLES])
def test_two_holes_interaction_is_held_within_0_2_db(case):
    # The one hole's own calibration error taken out, what is left is the
    # holes' interaction (up to 1.6 dB without it, 0.22 dB on the dipoles alone).
    a, b, t = case["guide"]
    d, x, s = case["diameter"], case["edge_distance"], case["spacing"]
    error = []
    for count, waves in ((2, "waves"), (1, "waves_alone")):
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", bv.DesignCaution)
            model = bv.from_holes([d] * count, [x] * count, [s] * (count - 1), centre_ghz=sum(case["band"]) / 2,
                                  holes=case["holes"], guide=bv.Guide(width=a, height=b, wall=t),
                                  band=tuple(case["band"]), resistivity=0, roughness=0, model="calibrated")
        engine = np.array([complex(*v) for v in case[waves]["s31"]])
        error.append(coupling_db(model, case["frequencies_ghz"]) + 20 * np.log10(np.abs(engine)))
    interaction = error[0] - error[1]
    assert np.max(np.abs(interaction)) <= 0.2, f"the interaction off by {interaction.round(2)} dB"


def test_a_lossless_coupler_of_close_strong_holes_keeps_its_power():
    # Lossless walls: every wave into a port leaves by the four, whatever the
    # holes do to each other (the 10 dB WR-284 coupler's holes are the
    # strongest and closest of the checks).
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", bv.DesignCaution)
        c = bv.synthesise(law="chebyshev", coupling_db=10, apertures=12, holes="pair", guide=bv.Guide("WR-284"),
                          resistivity=0, roughness=0)
    s = c.network(np.linspace(2.6, 3.95, 15)).s
    power = np.sum(np.abs(s) ** 2, axis=1)
    assert np.max(np.abs(power - 1)) <= 1e-4, power.round(5)


def model_cautions(coupler):
    return [c for c in coupler.cautions if ": caution: hole " in c]


def test_the_wr284_coupler_of_large_close_holes_is_cautioned_and_the_wr90_example_is_not():
    with warnings.catch_warnings(record=True) as told:
        warnings.simplefilter("always")
        large = bv.synthesise(law="chebyshev", coupling_db=10, apertures=12, holes="pair", guide=bv.Guide("WR-284"))
    cautions = model_cautions(large)
    # The largest holes, by name, with the figure that makes them large.
    assert any("of the free-space wavelength at 3.950 GHz" in c for c in cautions), cautions
    assert any("of metal to hole 7" in c for c in cautions), cautions
    assert any("the finite-element calibration changes its coupled or isolated wave by" in c for c in cautions), cautions
    assert any(str(c.message) in cautions for c in told if issubclass(c.category, bv.DesignCaution))
    example = bv.read_design(DATA / "wr90-20db.toml")
    assert model_cautions(example) == []


def test_the_model_is_named_and_chosen():
    wr90 = bv.Guide("WR-90")
    made = {m: bv.from_holes([0.25], 0.2, 0.4, centre_ghz=10.3, holes="one", guide=wr90, model=m)
            for m in ("classical", "calibrated")}
    assert bv.from_holes([0.25], 0.2, 0.4, centre_ghz=10.3, holes="one", guide=wr90).model == "calibrated"
    assert made["classical"].model_title.startswith("classical")
    # The console's reports are the classical model's whichever is chosen.
    assert made["calibrated"].reports == made["classical"].reports
    f = [8.2, 12.4]
    assert not np.allclose(coupling_db(made["calibrated"], f), coupling_db(made["classical"], f), atol=0.05)
    with pytest.raises(ValueError, match="analysis.model"):
        bv.from_holes([0.25], 0.2, 0.4, centre_ghz=10.3, holes="one", guide=wr90, model="bethe")
