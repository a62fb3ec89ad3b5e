"""Every fault of an argument or a file is an exception carrying the tools'
message: a value out of range a ValueError, a value of the wrong type a
TypeError."""

import pytest

import brevantis as bv

WR90 = bv.Guide("WR-90")


def synthesis(**changes):
    args = dict(law="chebyshev", coupling_db=20, apertures=7, holes="pair", guide=WR90)
    args.update(changes)
    return lambda: bv.synthesise(**args)


def coupler():
    return bv.synthesise(law="chebyshev", coupling_db=20, apertures=7, holes="pair", guide=WR90)


def design_file(tmp_path, text):
    path = tmp_path / "d.toml"
    path.write_text(text)
    return lambda: bv.read_design(path)


def aperture_file(tmp_path, text):
    path = tmp_path / "holes.dat"
    path.write_text(text)
    return lambda: bv.read_aperture_file(path, holes="one", guide=WR90)


CASES = [
    ("unknown standard", lambda t: lambda: bv.Guide("WR-91"), ValueError,
     'guide.standard = "WR-91": not a standard guide (WR-2300 to WR-3, or R3 to R2600); the nearest: WR-90'),
    ("no holes", lambda t: lambda: bv.synthesise(law="chebyshev", coupling_db=20, apertures=7, holes=None,
                                                 guide=WR90), ValueError,
     '[coupler] has no holes ("one" for one row of apertures, "pair" for a pair at each)'),
    ("a length in an unknown unit", lambda t: lambda: bv.Guide(width="0.9 ft", height=0.4, wall=0.05, band=(8, 12)),
     TypeError, 'guide.width = "0.9 ft": a length is needed here'),
    ("height above width", lambda t: lambda: bv.Guide(width=0.4, height=0.9, wall=0.05, band=(15, 20)), ValueError,
     "guide.height = 0.9: the guide height 0.9 in must be less than its width 0.4 in"),
    ("too many apertures", lambda t: synthesis(apertures=60), ValueError,
     "coupler.apertures = 60: the number of apertures must be from 1 to 50"),
    ("apertures not whole", lambda t: synthesis(apertures=7.5), TypeError,
     "coupler.apertures = 7.5: a whole number is needed here"),
    ("apertures a word", lambda t: synthesis(apertures="seven"), TypeError,
     'coupler.apertures = "seven": a whole number is needed here'),
    ("apertures a list", lambda t: synthesis(apertures=[7]), TypeError,
     "coupler.apertures: a list is not a value a design file holds"),
    ("unknown law", lambda t: synthesis(law="elliptic"), ValueError,
     'coupler.law = "elliptic": must be "chebyshev" or "binomial"'),
    ("negative coupling", lambda t: synthesis(coupling_db=-3), ValueError,
     "coupler.coupling_db = -3: must be greater than 0"),
    ("both array kinds", lambda t: synthesis(holes_per_array=3, arrays=2), ValueError,
     "coupler.apertures = 7: give either apertures (one array) or [coupler.superimposed], not both"),
    ("too many arrays", lambda t: synthesis(apertures=None, holes_per_array=10, arrays=30), ValueError,
     "coupler.superimposed.arrays = 30: for 10 apertures in each array at most"),
    ("band below cut-off", lambda t: synthesis(band=(5.0, 12.4)), ValueError,
     "band.low = 5: the lowest operating frequency 5.0000 GHz is at or below the TE10 cut-off 6.5571 GHz"),
    ("unknown material", lambda t: synthesis(material="wood"), ValueError,
     'analysis.material = "wood": not a known material (silver, copper, gold, aluminum, brass or steel)'),
    ("material and resistivity", lambda t: synthesis(material="copper", resistivity=2), ValueError,
     "analysis.resistivity = 2: give either a material or a resistivity, not both"),
    ("no band for a guide by its dimensions",
     lambda t: lambda: bv.synthesise(law="chebyshev", coupling_db=20, apertures=7, holes="pair",
                                     guide=bv.Guide(width=0.9, height=0.4, wall=0.05)),
     ValueError, "band=(low, high) in GHz is needed for a guide given by its dimensions"),
    ("holes of different counts",
     lambda t: lambda: bv.from_holes([0.1, 0.2], [0.2, 0.2, 0.2], 0.4, centre_ghz=10, holes="one", guide=WR90), ValueError,
     "2 diameters but 3 edge distances"),
    ("a negative diameter",
     lambda t: lambda: bv.from_holes([0.1, -0.2], 0.2, 0.4, centre_ghz=10, holes="one", guide=WR90), ValueError,
     "the dimensions of aperture 2 are faulty"),
    ("a frequency below cut-off", lambda t: lambda: coupler().network([5.0, 10.0]), ValueError,
     "the frequency 5 GHz is not above the TE10 cut-off 6.5571 GHz of a guide 0.9 in wide"),
    ("no threads", lambda t: lambda: coupler().network(jobs=0), ValueError, "jobs must be from 1 to 1024"),
    ("unknown objective", lambda t: lambda: coupler().tune(objective="speed"), ValueError,
     'tune.objective = "speed": must be "directivity" or "flatness"'),
    ("a directivity floor on the directivity tuning", lambda t: lambda: coupler().tune(min_directivity_db=40),
     ValueError, 'tune.min_directivity_db = 40: is the flatness tuning\'s floor: the objective must be "flatness"'),
    ("robust without tolerances", lambda t: lambda: coupler().tune(robust=True), ValueError,
     "tune.robust = true: needs a [tolerance] section: its trials give the percentile"),
    ("no trials", lambda t: lambda: coupler().tolerance_trials(trials=0), ValueError,
     "tolerance.trials = 0: must be from 1 to 100000"),
    ("a tolerance past a tenth of an inch", lambda t: lambda: coupler().tolerance_trials(diameter=0.5), ValueError,
     "tolerance.diameter = 0.5: must be at most 0.1 in"),
    ("no requirement", lambda t: lambda: coupler().tolerance_trials(trials=2).yield_for(), ValueError,
     "[requirements]: names no requirement (coupling_limit_db, min_directivity_db or max_vswr)"),
    ("a misspelt key in a design file",
     lambda t: design_file(t, '[coupler]\nlaw = "chebyshev"\naperture = 7\n'), ValueError,
     "d.toml:3:12: coupler.aperture = 7: unknown key in [coupler]"),
    ("a design file that is not TOML", lambda t: design_file(t, "[coupler\n"), ValueError,
     "d.toml:1:9: not a TOML design file"),
    ("an aperture file of 60 apertures", lambda t: aperture_file(t, "title\n60\n"), ValueError,
     "aperture dimension file holes.dat: the number of apertures must be from 1 to 50"),
    ("no such file", lambda t: lambda: bv.read_design(t / "none.toml"), FileNotFoundError, "none.toml"),
    # open() takes a number for a file descriptor, and closes it: 1 is standard output.
    ("a number as the hole table's path", lambda t: lambda: coupler().write_hole_table(1), TypeError,
     "a path (str or os.PathLike) is needed here, not int"),
    ("a number as the drawing's path", lambda t: lambda: coupler().write_drawing(2), TypeError,
     "a path (str or os.PathLike) is needed here, not int"),
    ("a number as the Touchstone file's path", lambda t: lambda: coupler().write_touchstone(1), TypeError,
     "a path (str or os.PathLike) is needed here, not int"),
    ("a number as the STEP file's path", lambda t: lambda: coupler().write_step(1), TypeError,
     "a path (str or os.PathLike) is needed here, not int"),
    ("a number as the design file", lambda t: lambda: bv.read_design(0), TypeError,
     "a path (str or os.PathLike) is needed here, not int"),
    ("a number as the aperture file", lambda t: lambda: bv.read_aperture_file(0, holes="one", guide=WR90), TypeError,
     "a path (str or os.PathLike) is needed here, not int"),
    ("a guide by its name alone", lambda t: synthesis(guide="WR-90"), TypeError,
     'guide: a Guide is needed here, such as bv.Guide("WR-90"), not str'),
    ("no guide", lambda t: synthesis(guide=None), TypeError,
     'guide: a Guide is needed here, such as bv.Guide("WR-90"), not NoneType'),
    ("holes in a guide by its name alone",
     lambda t: lambda: bv.from_holes([0.1, 0.2], 0.2, 0.4, centre_ghz=10, holes="one", guide="WR-90"), TypeError,
     'guide: a Guide is needed here, such as bv.Guide("WR-90"), not str'),
]


@pytest.mark.parametrize("case", CASES, ids=[c[0] for c in CASES])
def test_a_fault_is_an_exception_with_its_message(case, tmp_path):
    _, make, kind, message = case
    with pytest.raises(kind) as raised:
        make(tmp_path)()
    assert message in str(raised.value)


def test_a_caution_is_a_warning_and_under_strict_a_fault():
    past_te20 = dict(law="chebyshev", coupling_db=20, apertures=7, holes="pair", guide=WR90, band=(8.2, 13.5))
    with pytest.warns(bv.DesignCaution, match="at or above the TE20 cut-off 13.1143 GHz"):
        bv.synthesise(**past_te20)
    with pytest.raises(ValueError, match="TE20 cut-off .*refused: strict"):
        bv.synthesise(**past_te20, strict=True)


def test_a_number_given_as_a_path_leaves_the_standard_streams_open():
    import os
    with pytest.raises(TypeError):
        coupler().write_hole_table(1)
    with pytest.raises(TypeError):
        coupler().write_touchstone(2)
    os.fstat(1)
    os.fstat(2)
