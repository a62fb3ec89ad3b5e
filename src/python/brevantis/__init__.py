"""Waveguide multi-hole topwall directional couplers, from Python.

The same C++ routines as the console program and its companion tools: the
classical synthesis, the analysis of given holes, the four-port response,
the band figures, the tuning and the tolerance trials, the full-wave
verification with openEMS, and the machine shop's drawing, hole table and
solid model. Networks are scikit-rf's ``Network`` objects.

Units are those of a design file: lengths in inches, or in millimetres
where the design says ``units="mm"`` (a design file's top line, or its
[output] units), frequencies in GHz, couplings and losses in dB, wall
resistivity in micro-ohm-cm and roughness in micro-inches (micrometres in
millimetres; a design file's roughness = "finish" is the RMS roughness of its
[mechanical] finish's Ra, as brevantis-design takes it). A coupler reports its lengths in its own ``units``. Keyword arguments carry the design file's key names and
defaults; an argument left at ``None`` takes the design file's default.

Ports of every network, as in the tools' ``.s4p`` files: 1 input, 2 thru,
3 coupled, 4 isolated (1 and 2 the ends of the first guide, 4 and 3 the ends
of the second guide at the same ends), normalised to the TE10 wave
impedance of the guide (the 50 ohm of ``z0`` is nominal).

A fault of an argument or of a file raises ``ValueError`` with the tools'
message; a caution (what the console's dialogue warns of) is a
``DesignCaution`` warning, or with ``strict=True`` a ``ValueError``. Long
work (tuning, tolerance trials, long sweeps) runs without the interpreter
lock and stops on Ctrl-C with ``KeyboardInterrupt``; so does the full-wave
verification, whose engine is stopped and its scratch files removed.

    >>> import brevantis as bv
    >>> c = bv.synthesise(law="chebyshev", coupling_db=20, apertures=7, holes="pair", guide=bv.Guide("WR-90"))
    >>> c.network()                       # skrf.Network over the band, 401 frequencies
    >>> print(c.band_figures())
    >>> c.write_drawing("wall.dxf", units="mm"); c.write_hole_table("holes.csv")
"""

from __future__ import annotations

import datetime
import numbers
import os
import sys
import time
import warnings
from dataclasses import dataclass
from typing import TYPE_CHECKING, Any, Callable, Mapping, Optional, Sequence, Tuple

import numpy as np

from . import _brevantis

__version__: str = _brevantis.__version__
"""The version of the module, that of the tools it was built with."""

if TYPE_CHECKING:  # scikit-rf is imported when a network is made
    import skrf

__all__ = [
    "BandFigures",
    "BandMetrics",
    "Coupler",
    "DesignCaution",
    "FullWave",
    "Guide",
    "ToleranceTrials",
    "Tuning",
    "Yield",
    "from_holes",
    "read_aperture_file",
    "read_design",
    "synthesise",
]

Band = Tuple[float, float]


class DesignCaution(UserWarning):
    """A caution of the design, as the console's dialogue gives it: frequencies
    past the TE20 or near the TE11 cut-off, a very weak coupling, holes that
    break out into the side wall or overlap."""


def _keys(section: str, **values: Any) -> dict:
    return {f"{section}.{k}": v for k, v in values.items() if v is not None}


def _top(units: Optional[str]) -> dict:
    """The unit of the design's bare lengths, set before them as a design file's top line."""
    return {} if units is None else {"units": units}


def _band_keys(band: Optional[Band]) -> dict:
    if band is None:
        return {}
    low, high = band
    return {"band.low": low, "band.high": high}


def _analysis_keys(start, stop, step, material, resistivity, roughness, model) -> dict:
    return _keys("analysis", start=start, stop=stop, step=step, material=material,
                 resistivity=resistivity, roughness=roughness, model=model)


MM_PER_INCH = 25.4


def _per_inch(units: str) -> float:
    if units not in ("in", "mm"):
        raise ValueError(f'units must be "in" or "mm", not {units!r}')
    return MM_PER_INCH if units == "mm" else 1.0


def _in_units(units: str, values: dict) -> dict:
    """Bare lengths given their unit, as a design file's "0.5 mm"."""
    return {k: (f"{float(v)!r} {units}" if isinstance(v, numbers.Real) and not isinstance(v, bool) else v)
            for k, v in values.items()}


def _date_values(when: Optional[datetime.datetime]) -> Optional[tuple]:
    """A date and time as the tools' clock gives it: year, month, day, UTC
    offset in minutes, hour, minute, second, milliseconds (local time when
    naive)."""
    if when is None:
        return None
    if not isinstance(when, datetime.datetime):
        raise TypeError(f"when must be a datetime.datetime, not {type(when).__name__}")
    local = when.astimezone() if when.tzinfo is None else when
    offset = local.utcoffset() or datetime.timedelta(0)
    return (local.year, local.month, local.day, int(offset.total_seconds() // 60), local.hour, local.minute,
            local.second, local.microsecond // 1000)


def _frequencies(frequencies_ghz) -> Optional[list]:
    if frequencies_ghz is None:
        return None
    f = np.atleast_1d(np.asarray(frequencies_ghz, dtype=float))
    if f.ndim != 1:
        raise ValueError("frequencies_ghz must be one row of frequencies in GHz")
    return f.tolist()


class Guide:
    """A rectangular guide: one of the popular standard guides by name, with
    its dimensions and band, or its inside width and height and the common
    wall between the two guides, in ``units`` (inches by default).

    ``Guide("WR-90")`` (any standard name a design file takes, "R100" too),
    ``Guide(width=0.9, height=0.4, wall=0.05)`` or, in millimetres,
    ``Guide(width=22.86, height=10.16, wall=1.27, units="mm")``; a length may
    also carry its own unit as a design file's may ("22.86 mm"). A dimension
    given beside a standard overrides the standard's. ``band`` is the
    operating band (low, high) in GHz; a standard guide brings its own. The
    settled dimensions are reported in ``units``.
    """

    def __init__(self, standard: Optional[str] = None, *, width: "Optional[float | str]" = None,
                 height: "Optional[float | str]" = None, wall: "Optional[float | str]" = None,
                 band: Optional[Band] = None, units: str = "in") -> None:
        def own(v):
            # A bare number in the guide's own unit, so that it keeps it in any design.
            return f"{v!r} {units}" if isinstance(v, (int, float)) and units != "in" else v

        self._keys = {**_keys("guide", standard=standard, width=own(width), height=own(height), wall=own(wall)),
                      **_band_keys(band)}
        settled = _brevantis.settle_guide(self._keys)
        scale = _per_inch(units)
        self.standard: Optional[str] = standard
        self.units: str = units
        """The unit of width, height and wall: "in" or "mm"."""
        self.width: float = settled["width"] * scale
        """Inside width, in ``units``."""
        self.height: float = settled["height"] * scale
        """Inside height, in ``units``."""
        self.wall: float = settled["wall"] * scale
        """Thickness of the common wall, in ``units``."""
        self.band: Optional[Band] = settled["band"]
        """Operating band (low, high), GHz, when given or known."""
        self.te10_cutoff_ghz: float = settled["te10_cutoff_ghz"]

    def _design_keys(self) -> dict:
        return dict(self._keys)

    def __repr__(self) -> str:
        name = f"{self.standard!r}, " if self.standard else ""
        return (f"Guide({name}width={self.width}, height={self.height}, wall={self.wall}, "
                f"band={self.band}, units={self.units!r})")


@dataclass(frozen=True)
class BandFigures:
    """What an engineer first asks of a coupler over a sweep, each with the
    frequency (GHz) where it occurs; ``str()`` gives the lines the tools print."""

    centre_coupling_db: float
    centre_frequency_ghz: float
    least_coupling_db: float
    least_coupling_ghz: float
    most_coupling_db: float
    most_coupling_ghz: float
    worst_directivity_db: float
    worst_directivity_ghz: float
    worst_vswr: float
    worst_vswr_ghz: float
    worst_thru_loss_db: float
    worst_thru_loss_ghz: float
    text: str

    @property
    def flatness_db(self) -> float:
        """Most minus least coupling over the sweep, dB."""
        return self.most_coupling_db - self.least_coupling_db

    def __str__(self) -> str:
        return self.text


@dataclass(frozen=True)
class BandMetrics:
    """A coupler over the band frequencies the tuning judges."""

    worst_directivity_db: float
    mean_coupling_db: float
    least_coupling_db: float
    most_coupling_db: float
    flatness_db: float
    worst_vswr: float


@dataclass(frozen=True)
class Yield:
    """The share of the trials that meet the requirements, with its Wilson
    score interval (low, high) at ``confidence``."""

    passed: int
    trials: int
    share: float
    low: float
    high: float
    confidence: float
    model: str = "calibrated"
    """The holes' model the trials rest on."""


class Coupler:
    """A coupler: synthesised (``synthesise``, ``read_design``) or of given
    holes (``from_holes``, ``read_aperture_file``), with the console's
    dimensional and frequency analysis run on it.

    Its holes are numpy arrays in its ``units`` (inches, or millimetres for
    a design in millimetres), aperture 1 at the input end; a pair's two
    holes share one entry.
    """

    def __init__(self, model: Any, guide: Optional[Guide] = None) -> None:
        self._model = model
        self._guide = guide

    # --- what it is --------------------------------------------------------
    @property
    def name(self) -> str:
        return self._model.name

    @property
    def units(self) -> str:
        """The unit of every length the coupler reports and its drawing's
        default: "in", or "mm" for a design in millimetres."""
        return "mm" if self._model.millimetres else "in"

    @property
    def _scale(self) -> float:
        return _per_inch(self.units)

    @property
    def law(self) -> Optional[str]:
        """"chebyshev" or "binomial" for a synthesis, else None."""
        return self._model.law

    @property
    def coupling_db(self) -> Optional[float]:
        """The midband coupling asked for (the tuning's target), dB."""
        return self._model.coupling_db

    @property
    def apertures(self) -> int:
        return self._model.apertures

    @property
    def holes(self) -> str:
        """"one" hole at each aperture, or a "pair"."""
        return self._model.holes

    @property
    def diameters(self) -> np.ndarray:
        """Diameter of every aperture, in ``units``."""
        return self._model.diameters * self._scale

    @property
    def edge_distances(self) -> np.ndarray:
        """Side wall to hole centre of every aperture, in ``units``."""
        return self._model.edge_distances * self._scale

    @property
    def spacings(self) -> np.ndarray:
        """Centre to centre from each aperture to the next (one fewer than the apertures), in ``units``."""
        return self._model.spacings * self._scale

    @property
    def positions(self) -> np.ndarray:
        """Centre of every aperture along the guide from the first, in ``units``."""
        return np.concatenate(([0.0], np.cumsum(self.spacings)))

    @property
    def couplings(self) -> np.ndarray:
        """Voltage coupling coefficient of every aperture: the corrected
        coefficient of a synthesis, the analysed one of given holes."""
        return self._model.couplings

    @property
    def guide(self) -> Guide:
        """The guide, its dimensions in the coupler's ``units``."""
        if self._guide is None or self._guide.units != self.units:
            width, height, wall = (f"{v!r} in" for v in self._model.guide)
            return Guide(width=width, height=height, wall=wall, band=self._model.band, units=self.units)
        return self._guide

    @property
    def band(self) -> Optional[Band]:
        """Operating band (low, high), GHz."""
        return self._model.band

    @property
    def design_centre_ghz(self) -> float:
        return self._model.design_centre_ghz

    @property
    def frequencies_ghz(self) -> np.ndarray:
        """The coupler's own sweep ([analysis] start, stop, step; default the band in 401 frequencies)."""
        return self._model.frequencies

    @property
    def wall_material(self) -> Tuple[Optional[str], float, float]:
        """(material name or None, resistivity in micro-ohm-cm, roughness in
        micro-inches, or micrometres for a coupler in millimetres)."""
        material, resistivity, roughness = self._model.wall_material
        return material, resistivity, roughness * self._scale / 1000.0 if self.units == "mm" else roughness

    @property
    def cautions(self) -> list:
        return list(self._model.cautions)

    @property
    def model(self) -> str:
        """The holes' model every figure here rests on but the console's
        reports: "calibrated" (on the finite elements) or "classical"."""
        return self._model.model

    @property
    def model_title(self) -> str:
        """The model in the words the tools' summaries use."""
        return self._model.model_title

    @property
    def reports(self) -> dict:
        """The console's reports: "electrical" (a synthesis only), "dimensional"
        and "frequency", as the console shows or stores them."""
        return self._model.reports

    def __repr__(self) -> str:
        kind = f"{self.coupling_db:g} dB {self.law}" if self.law else "given holes"
        return f"<Coupler {self.name!r}: {kind}, {self.apertures} apertures, {self.holes}, {self.model} model>"

    # --- its response -------------------------------------------------------
    def network(self, frequencies_ghz: Optional[Sequence[float]] = None, *,
                jobs: Optional[int] = None) -> "skrf.Network":
        """The four-port response as a scikit-rf Network (ports 1 input,
        2 thru, 3 coupled, 4 isolated), at the given frequencies in GHz or
        over the coupler's own sweep; ``jobs`` threads (default every core)."""
        import skrf

        f, s = self._model.response(_frequencies(frequencies_ghz), jobs)
        frequency = skrf.Frequency.from_f(f, unit="GHz")
        return skrf.Network(frequency=frequency, s=s, z0=50, name=self.name)

    def band_figures(self, frequencies_ghz: Optional[Sequence[float]] = None, *,
                     jobs: Optional[int] = None) -> BandFigures:
        """Coupling at the centre, its least and most, the worst directivity,
        VSWR and thru loss, over the given frequencies (GHz), or as the tools
        report them over the frequencies of the coupler's own sweep within its
        design band. ``str()`` gives the lines the tools print."""
        d = self._model.band_figures(_frequencies(frequencies_ghz), jobs)
        return BandFigures(*d["centre_coupling"], *d["least_coupling"], *d["most_coupling"],
                           *d["worst_directivity"], *d["worst_vswr"], *d["worst_thru_loss"], d["text"])

    def touchstone(self, frequencies_ghz: Optional[Sequence[float]] = None, *,
                   jobs: Optional[int] = None) -> str:
        """The response as the tools' Touchstone file (``# GHz S DB R 50``)."""
        return self._model.touchstone(_frequencies(frequencies_ghz), jobs)

    def write_touchstone(self, path: "os.PathLike[str] | str",
                         frequencies_ghz: Optional[Sequence[float]] = None, *,
                         jobs: Optional[int] = None) -> None:
        """Writes ``touchstone()`` to path (conventionally ``*.s4p``)."""
        with open(_path(path), "w", encoding="ascii", newline="\n") as out:
            out.write(self.touchstone(frequencies_ghz, jobs=jobs))

    # --- tuning and tolerances ----------------------------------------------
    def tune(self, *, objective: Optional[str] = None, coupling_tolerance_db: Optional[float] = None,
             min_directivity_db: Optional[float] = None, min_diameter: Optional[float] = None, min_web: Optional[float] = None,
             step: Optional[float] = None, freeze_diameters: Optional[bool] = None,
             freeze_edge_distance: Optional[bool] = None, freeze_spacing: Optional[bool] = None,
             robust: Optional[bool] = None, tolerance: Optional[Mapping[str, Any]] = None,
             jobs: Optional[int] = None) -> "Tuning":
        """Tunes the coupler on the full analysis, as a design file's [tune].

        objective: "directivity" (default: the worst in-band directivity as
        high as it goes) or "flatness"; coupling_tolerance_db: the band's
        mean coupling within this of coupling_db (default 0.1);
        min_directivity_db: the flatness tuning's floor on the worst
        directivity (default the coupler's own); min_diameter,
        min_web: in the coupler's ``units`` (defaults 0.030 and 0.020 in), or
        a text with its unit ("0.8 mm"); step: GHz between the
        band frequencies judged (default 85 of them); freeze_*: keep those
        quantities; robust: the 5th percentile over tolerance trials instead
        of the nominal, with ``tolerance`` the [tolerance] keys (as
        ``tolerance_trials`` takes them). A coupler read from a design file
        takes its own [tune] and [tolerance] for what is not given.
        """
        keys = _keys("tune", objective=objective, coupling_tolerance_db=coupling_tolerance_db,
                     min_directivity_db=min_directivity_db,
                     **self._lengths({"min_diameter": min_diameter, "min_web": min_web}), step=step,
                     freeze_diameters=freeze_diameters, freeze_edge_distance=freeze_edge_distance,
                     freeze_spacing=freeze_spacing, robust=robust)
        if tolerance is not None:
            keys.update(_keys("tolerance", **self._tolerance_lengths(dict(tolerance))))
        d = self._model.tune(keys, jobs)
        tuned = Coupler(d["coupler"], self._guide) if d["coupler"] is not None else self
        return Tuning(coupler=tuned, declined=d["declined"], before=BandMetrics(**d["before"]),
                      after=BandMetrics(**d["after"]), steps=d["steps"], analyses=d["analyses"],
                      meets_constraints=d["meets_constraints"], band_ghz=d["band"], robust=d["robust"])

    def tolerance_trials(self, *, diameter: Optional[float] = None, edge_distance: Optional[float] = None,
                         spacing: Optional[float] = None, wall: Optional[float] = None,
                         distribution: Optional[str] = None, trials: Optional[int] = None,
                         seed: Optional[int] = None, step: Optional[float] = None,
                         jobs: Optional[int] = None) -> "ToleranceTrials":
        """Monte Carlo of machining tolerances, as a design file's [tolerance].

        diameter, edge_distance, spacing, wall: +- in the coupler's ``units``
        (default 0), or a text with its unit ("0.01 mm");
        distribution: "uniform" (default) or "normal" (the tolerance three
        standard deviations); trials (default 1000); seed (default 1: the
        same seed, the same trials on any number of threads); step: GHz
        between the band frequencies (the tuning's, default 85 of them).
        """
        keys = _keys("tolerance", **self._tolerance_lengths(dict(
            diameter=diameter, edge_distance=edge_distance, spacing=spacing, wall=wall)),
            distribution=distribution, trials=trials, seed=seed)
        keys.update(_keys("tune", step=step))
        return ToleranceTrials(self._model.tolerance(keys, jobs), self.units)

    def _lengths(self, values: dict) -> dict:
        """Lengths in the coupler's units as its design's keys take them: bare
        numbers in the design file's unit, else each with its own."""
        file_units = "mm" if self._model.file_millimetres else "in"
        return values if file_units == self.units else _in_units(self.units, values)

    def _tolerance_lengths(self, tolerance: dict) -> dict:
        lengths = {k: v for k, v in tolerance.items() if k in ("diameter", "edge_distance", "spacing", "wall")}
        return {**tolerance, **self._lengths(lengths)}

    # --- the full-wave verification ------------------------------------------
    def verify(self, *, engine: Optional[str] = None, mesh: Optional[str] = None,
               processes: Optional[int] = None, frequencies_ghz: Optional[Sequence[float]] = None,
               jobs: Optional[int] = None, folder: "Optional[os.PathLike[str] | str]" = None,
               progress: "Optional[Callable[[str, float], None] | bool]" = None) -> "FullWave":
        """The full-wave verification, as a design file's [verify]: the
        coupler's guide and holes through the engine, "fem" (finite elements
        whose mesh follows the round rims; the default, or a design file's
        own [verify] engine) or "openems" (FDTD on a staircase grid), at the
        mesh chosen: for "fem" "coarse", "fine" (default), "xfine" (each with
        the level below it, whose change is its uncertainty) or "converged"
        (three levels extrapolated); for "openems" also "xxfine", each level
        at its two grid placements. ``processes``: MPI processes of the
        finite elements (default 1); ``jobs`` threads in all (default every
        core). frequencies_ghz: where the matrices are formed, within the
        coupler's band (default the band evenly in 81). ``folder``, when
        given, receives the engine's model of every run. ``progress``: by
        default the engine's plan, each level's size and the share done by
        tenths are printed on standard error; a callable receives (line, share),
        share the fraction done (-1 with a line, "" with a share); False is
        silent. Long work: without the interpreter lock, and Ctrl-C stops
        the engine (its scratch files removed) with KeyboardInterrupt. A
        build without the engine raises ValueError naming the Debian
        packages."""
        if progress is None:
            tenths = [0]
            started = time.monotonic()

            def progress(line: str, share: float) -> None:
                # The plan and each level's size as they come, the share by tenths.
                if line:
                    print(line, file=sys.stderr, flush=True)
                elif int(share * 10) > tenths[0]:
                    tenths[0] = int(share * 10)
                    left = (time.monotonic() - started) * (1 - share) / share
                    print(f"Full-wave: {tenths[0] * 10} % done, about {_brevantis.time_text(left)} left",
                          file=sys.stderr, flush=True)
        elif progress is False:
            progress = None
        elif not callable(progress):
            raise TypeError("progress must be a callable (line, share), None or False")
        d = self._model.verify(_keys("verify", engine=engine, mesh=mesh, processes=processes),
                               _frequencies(frequencies_ghz), jobs, progress)
        if folder is not None:
            os.makedirs(folder, exist_ok=True)
            for run in d["runs"]:
                for name, text in run["models"].items():
                    _write_bytes(os.path.join(folder, name), text)
        return FullWave._of(d, self.name)

    # --- the machine shop's files --------------------------------------------
    def _shop_files(self, kind: str, units: Optional[str], when: Optional[datetime.datetime],
                    allow_unbuildable: bool, mechanical: Optional[Mapping[str, Any]] = None) -> dict:
        units = self.units if units is None else units
        _per_inch(units)
        keys = {}
        if mechanical is not None:
            # Bare lengths in the coupler's unit, as every length it takes.
            keys = {"units": self.units, **_keys("mechanical", **dict(mechanical))}
        return self._model.shop_files(kind, units == "mm", _date_values(when), bool(allow_unbuildable), keys)

    def write_drawing_set(self, folder: "os.PathLike[str] | str", *, units: Optional[str] = None,
                          when: Optional[datetime.datetime] = None, allow_unbuildable: bool = False,
                          mechanical: Optional[Mapping[str, Any]] = None) -> list:
        """Writes the drawing set into ``folder`` as brevantis-design does, each
        sheet as DXF and (a build with cairo) PDF: the plate (wall.*), and
        with a [mechanical] section (the design file's, or ``mechanical``,
        its keys as the section's: part_number, revision, drawn, checked,
        material, finish, general_tolerance, construction, flange, lead_in, lead_out,
        termination, load_length, load_material; lengths in the coupler's
        units) each body (lower-body.*, upper-body.*) and the assembly
        (assembly.*) with its parts list. Returns the names written. Parts
        the shop cannot make (a flange too small for the bore, bolt holes at
        the bore, a bend or a load reaching the holes) are refused as the
        coupler's own faults are, unless ``allow_unbuildable=True``."""
        os.makedirs(folder, exist_ok=True)
        written = []
        kinds = ["dxf", "pdf"] if self._model.pdf_available() else ["dxf"]
        for kind in kinds:
            for name, data in self._shop_files(kind, units, when, allow_unbuildable, mechanical).items():
                _write_bytes(os.path.join(folder, name), data)
                written.append(name)
        return written

    def write_drawing(self, path: "os.PathLike[str] | str", *, units: Optional[str] = None,
                      when: Optional[datetime.datetime] = None, allow_unbuildable: bool = False) -> None:
        """Writes the working drawing of the common wall, as brevantis-design's
        wall.dxf or wall.pdf (the path's suffix, .dxf or .pdf, says which):
        every hole dimensioned from the datums with its tolerances, in
        ``units`` ("in" or "mm"; default the coupler's), dated ``when``
        (default now). The tolerances are the design's [tolerance] where
        given, else +-0.001 in on diameters and +-0.002 in on positions (in
        millimetres +-0.025 mm and +-0.05 mm). A
        PDF needs a build with cairo. As the design tool does, a coupler
        the shop cannot make (holes that overlap, break into the side wall,
        leave less than the shop's web or are below its smallest drill) is a
        ValueError naming each fault; with ``allow_unbuildable=True`` its
        sheet is written marked NOT FOR MANUFACTURE."""
        suffix = os.path.splitext(os.fspath(_path(path)))[1].lower()
        if suffix not in (".dxf", ".pdf"):
            raise ValueError(f"{os.fspath(path)}: a drawing is written as .dxf or .pdf")
        files = self._shop_files(suffix[1:], units, when, allow_unbuildable)
        _write_bytes(path, files["wall" + suffix])

    def write_hole_table(self, path: "os.PathLike[str] | str", *, units: Optional[str] = None,
                         couplings: bool = False, allow_unbuildable: bool = False) -> None:
        """Writes the machine shop's hole table, as brevantis-design's
        holes.csv: a row per hole (a pair's two holes each a row) with its
        number, position along and across the wall and diameter in ``units``
        ("in" or "mm"; default the coupler's), and its tolerances. With
        ``couplings=True`` the engineer's table of each hole's coupling
        instead (hole-coupling.csv). A coupler the shop cannot make is
        refused as by write_drawing, unless ``allow_unbuildable=True``."""
        files = self._shop_files("hole_tables", units, None, allow_unbuildable)
        _write_bytes(path, files["hole-coupling.csv" if couplings else "holes.csv"])

    def write_step(self, path: "os.PathLike[str] | str", *, units: Optional[str] = None,
                   when: Optional[datetime.datetime] = None, allow_unbuildable: bool = False,
                   mechanical: Optional[Mapping[str, Any]] = None) -> None:
        """Writes the solid model of the coupler's body as STEP (AP214), as
        brevantis-design's coupler.step: the two guides along the common wall
        with its holes cut, lengths in ``units`` ("in" or "mm"; default the
        coupler's), stamped ``when`` (default now). Needs a build with
        OpenCASCADE; without it a ValueError names the Debian packages. A
        coupler the shop cannot make is refused as by write_drawing, unless
        ``allow_unbuildable=True``. With a [mechanical] section (the design
        file's, or ``mechanical`` as write_drawing_set takes it) the file is
        the whole coupler's assembly instead: one named solid a part."""
        files = self._shop_files("step", units, when, allow_unbuildable, mechanical)
        _write_bytes(path, files["coupler.step"])

    def write_aperture_file(self, path: "os.PathLike[str] | str", *, title: Optional[str] = None) -> None:
        """Writes the coupler as an aperture dimension file (title, number of
        apertures, each aperture's diameter, edge distance and spacing in
        inches to nine significant digits, the design centre frequency), as
        brevantis-design writes tuned-holes.dat: the design tool takes it as
        ``[coupler] aperture_file``, the console and brevantis-export read
        it. ``title`` defaults to the coupler's name."""
        text = self._model.aperture_file(self.name if title is None else str(title))
        _write_bytes(path, text.encode("utf-8"))


@dataclass(frozen=True)
class FullWave:
    """A full-wave verification: ``network`` the best estimate of the
    four-port (the tools' port map), and at each of its frequencies the
    coupling, isolation, directivity and return loss it gives (dB,
    positive) with their uncertainty (dB): for the finite elements a
    level's change from the level below, or with "converged" the
    extrapolation's; for openEMS one level's two grid placements' spread
    (its staircase's bias is not in it), or with "converged" the zero-cell
    extrapolation's. ``directivity_resolved`` says where the directivity
    has a small uncertainty (and for openEMS lies clear of the extraction's
    floor). ``engine``: which engine answered. ``runs``: each engine run's
    name, summary line, size and cost (openEMS: hole_cell_mm, cells,
    timesteps; the finite elements: unknowns, cells, problems, solves,
    memory_mb; both seconds) and its own network."""

    engine: str
    mesh: str
    network: "skrf.Network"
    coupling_db: np.ndarray
    coupling_uncertainty_db: np.ndarray
    isolation_db: np.ndarray
    isolation_uncertainty_db: np.ndarray
    directivity_db: np.ndarray
    directivity_uncertainty_db: np.ndarray
    return_loss_db: np.ndarray
    return_loss_uncertainty_db: np.ndarray
    directivity_resolved: np.ndarray
    runs: list

    @classmethod
    def _of(cls, d: dict, name: str) -> "FullWave":
        import skrf

        frequency = skrf.Frequency.from_f(d["frequencies"], unit="GHz")

        def network(s, label):
            return skrf.Network(frequency=frequency, s=s, z0=50, name=label)

        runs = [dict({k: v for k, v in r.items() if k not in ("s", "models")},
                     network=network(r["s"], f"{name} ({r['name']})")) for r in d["runs"]]
        figures = {}
        for key in ("coupling", "isolation", "directivity", "return_loss"):
            figures[f"{key}_db"] = d[key][:, 0]
            figures[f"{key}_uncertainty_db"] = d[key][:, 1]
        return cls(engine=d["engine"], mesh=d["mesh"], network=network(d["s"], f"{name} (full-wave)"),
                   directivity_resolved=np.asarray(d["directivity_resolved"], dtype=bool), runs=runs, **figures)


@dataclass(frozen=True)
class Tuning:
    """A tuning's outcome, as the design tool delivers it: the tuned coupler
    only when it meets its limits and betters the coupler tuned, else the
    coupler itself with ``declined`` saying why; the band metrics before and
    after at ``band_ghz`` (the sweep's frequencies in the band), the
    optimiser's steps and band analyses, whether the tuned coupler meets the
    constraints, and for robust tuning its 5th percentiles (nominal_p5_db,
    p5_db, robust_kept, steps)."""

    coupler: Coupler
    declined: Optional[str]
    before: BandMetrics
    after: BandMetrics
    steps: int
    analyses: int
    meets_constraints: bool
    band_ghz: np.ndarray
    robust: Optional[dict]


class ToleranceTrials:
    """The trials of a coupler cut within tolerances: per band frequency the
    5th, 50th and 95th percentiles of the coupling and the directivity, of
    the band metrics over the trials, and every trial's metrics."""

    def __init__(self, native: Any, units: str = "in") -> None:
        self._native = native
        self._units = units

    @property
    def trials(self) -> int:
        return self._native.trials

    @property
    def seed(self) -> int:
        return self._native.seed

    @property
    def model(self) -> str:
        """The holes' model the trials (and any yield of them) rest on."""
        return self._native.model

    @property
    def units(self) -> str:
        """The unit of the length tolerances: the coupler's."""
        return self._units

    @property
    def tolerances(self) -> dict:
        """The +- of diameter, edge_distance, spacing and wall in ``units``, and the distribution."""
        scale = _per_inch(self._units)
        return {k: v * scale if k != "distribution" else v for k, v in self._native.tolerances.items()}

    @property
    def frequencies_ghz(self) -> np.ndarray:
        return self._native.frequencies

    @property
    def coupling_db(self) -> np.ndarray:
        """(frequencies, 3): the 5th, 50th and 95th percentile of the coupling, dB."""
        return self._native.coupling

    @property
    def directivity_db(self) -> np.ndarray:
        """(frequencies, 3): the 5th, 50th and 95th percentile of the directivity, dB."""
        return self._native.directivity

    @property
    def percentiles(self) -> dict:
        """(5th, 50th, 95th) of worst_directivity_db, flatness_db, mean_coupling_db, worst_vswr."""
        return self._native.percentiles

    @property
    def trial_metrics(self) -> dict:
        """Every trial's worst_directivity_db, mean_coupling_db, flatness_db, worst_vswr (arrays)."""
        return self._native.trial_metrics

    def yield_for(self, *, coupling_limit_db: Optional[float] = None,
                  min_directivity_db: Optional[float] = None,
                  max_vswr: Optional[float] = None) -> Yield:
        """The share of trials meeting a design file's [requirements]: the
        coupling within coupling_db +- coupling_limit_db at every band
        frequency, the worst directivity at least min_directivity_db, the
        worst VSWR at most max_vswr. A coupler read from a design file takes
        its own [requirements] for what is not given."""
        keys = _keys("requirements", coupling_limit_db=coupling_limit_db,
                     min_directivity_db=min_directivity_db, max_vswr=max_vswr)
        return Yield(**self._native.yield_of(keys), model=self.model)

    def __repr__(self) -> str:
        p = self.percentiles["worst_directivity_db"]
        return (f"<ToleranceTrials {self.trials} trials on the {self.model} model: worst directivity 5/50/95 % "
                f"{p[0]:.2f} {p[1]:.2f} {p[2]:.2f} dB>")


def _made(model: Any, guide: Optional[Guide], strict: bool) -> Coupler:
    cautions = list(model.cautions)
    if strict and cautions:
        raise ValueError(cautions[0] + " (refused: strict)")
    for caution in cautions:
        warnings.warn(caution, DesignCaution, stacklevel=3)
    return Coupler(model, guide)


def _band_needed(guide: Guide, band: Optional[Band]) -> None:
    if not isinstance(guide, Guide):
        raise TypeError(f'guide: a Guide is needed here, such as bv.Guide("WR-90"), not {type(guide).__name__}')
    if band is None and guide.band is None:
        raise ValueError("band=(low, high) in GHz is needed for a guide given by its dimensions")


def synthesise(*, law: str, coupling_db: float, holes: str, guide: Guide, apertures: Optional[int] = None,
               holes_per_array: Optional[int] = None, arrays: Optional[int] = None,
               band: Optional[Band] = None,
               spacing_correction_percent: Optional[float] = None, edge_distance: Optional[float] = None,
               start: Optional[float] = None, stop: Optional[float] = None, step: Optional[float] = None,
               material: Optional[str] = None, resistivity: Optional[float] = None,
               roughness: Optional[float] = None, model: Optional[str] = None, units: Optional[str] = None,
               name: str = "coupler",
               strict: bool = False) -> Coupler:
    """A coupler by the classical synthesis, as a design file's [coupler]:

    law: "chebyshev" or "binomial"; coupling_db: the midband coupling;
    apertures: one array of this many (1 to 50), or holes_per_array and
    arrays for superimposed arrays; holes: "one" hole at each aperture
    or a "pair" (no default: a design file must say which);
    spacing_correction_percent (default the recommended 6.25);
    edge_distance: in ``units`` (default the suggestion for best flatness);
    guide: a Guide; band: (low, high) GHz (default the standard guide's).
    The sweep and wall, as [analysis]: start, stop, step in GHz (default
    the band in 401 frequencies), material (default "aluminum") or
    resistivity (micro-ohm-cm), roughness (micro-inches, default 125),
    model: the holes' model every figure but the console's reports rests
    on, "calibrated" (default: the classical model corrected by the
    finite-element calibration shipped with the module) or "classical"
    (small-aperture theory, as the console).
    units: "in" (default) or "mm", the unit of edge_distance and roughness
    (micrometres) as a design file's top line, and of every length the
    coupler reports (its ``units``).
    """
    _band_needed(guide, band)
    keys = {**_top(units), **_keys("coupler", law=law, coupling_db=coupling_db, apertures=apertures, holes=holes,
                    spacing_correction_percent=spacing_correction_percent, edge_distance=edge_distance),
            **_keys("coupler.superimposed", holes_per_array=holes_per_array, arrays=arrays),
            **guide._design_keys(), **_band_keys(band),
            **_analysis_keys(start, stop, step, material, resistivity, roughness, model)}
    return _made(_brevantis.CouplerModel.synthesise(keys, name), guide, strict)


def from_holes(diameters: Sequence[float], edge_distances: Sequence[float] | float,
               spacings: Sequence[float] | float, *, centre_ghz: float, holes: str, guide: Guide,
               band: Optional[Band] = None, coupling_db: Optional[float] = None,
               start: Optional[float] = None, stop: Optional[float] = None, step: Optional[float] = None,
               material: Optional[str] = None, resistivity: Optional[float] = None,
               roughness: Optional[float] = None, model: Optional[str] = None, units: Optional[str] = None,
               name: str = "coupler",
               strict: bool = False) -> Coupler:
    """A coupler of given holes, analysed as the console analyses an
    aperture dimension file: diameters, edge distances and spacings to the
    next aperture in ``units`` (inches by default; an edge distance or
    spacing may be one number for all), centre_ghz the design centre
    frequency. coupling_db is the
    coupling it is meant to have, the tuning's target. The rest as for
    ``synthesise``."""
    _band_needed(guide, band)
    d = np.atleast_1d(np.asarray(diameters, dtype=float))
    e = np.asarray(edge_distances, dtype=float)
    if e.ndim == 0:
        e = np.full(d.size, float(e))
    s = np.asarray(spacings, dtype=float)
    if s.ndim == 0:
        s = np.full(max(d.size - 1, 0), float(s))
    # The console's holes are in inches, as an aperture dimension file's.
    scale = _per_inch("in" if units is None else units)
    d, e, s = d / scale, e / scale, s / scale
    keys = {**_top(units), **_keys("coupler", holes=holes, coupling_db=coupling_db), **guide._design_keys(),
            **_band_keys(band), **_analysis_keys(start, stop, step, material, resistivity, roughness, model)}
    native = _brevantis.CouplerModel.from_holes(keys, name, d.tolist(), e.tolist(), s.tolist(), centre_ghz)
    return _made(native, guide, strict)


def read_aperture_file(path: "os.PathLike[str] | str", *, holes: str, guide: Guide, band: Optional[Band] = None,
                       coupling_db: Optional[float] = None,
                       start: Optional[float] = None, stop: Optional[float] = None,
                       step: Optional[float] = None, material: Optional[str] = None,
                       resistivity: Optional[float] = None, roughness: Optional[float] = None,
                       model: Optional[str] = None,
                       units: Optional[str] = None, strict: bool = False) -> Coupler:
    """A coupler from an aperture dimension file (title, N, each aperture's
    diameter, edge distance and spacing in inches, the design centre
    frequency), read as the console reads it. The rest as for
    ``from_holes``: ``units`` is the unit of roughness and of every length
    the coupler reports."""
    _band_needed(guide, band)
    text = _read_text(path)
    keys = {**_top(units), **_keys("coupler", holes=holes, coupling_db=coupling_db), **guide._design_keys(),
            **_band_keys(band), **_analysis_keys(start, stop, step, material, resistivity, roughness, model)}
    native = _brevantis.CouplerModel.read_aperture_file(text, os.path.basename(os.fspath(path)), keys)
    return _made(native, guide, strict)


def read_design(path: "os.PathLike[str] | str", *, strict: bool = False) -> Coupler:
    """The coupler of a design file (TOML, as brevantis-design takes it),
    synthesised as brevantis-design synthesises it; its [tune], [tolerance]
    and [requirements] become the defaults of ``tune``, ``tolerance_trials``
    and ``yield_for``. A fault names the file, line and column."""
    text = _read_text(path)
    model = _brevantis.CouplerModel.read_design(text, os.fspath(path))
    return _made(model, None, strict)


_LARGEST_INPUT = 16 << 20  # bytes: no design or aperture file is near it


def _path(path: Any) -> "os.PathLike[str] | str":
    """The path itself when it is one: open() would take a number for a file
    descriptor, and close it (1 is standard output)."""
    if isinstance(path, bool) or not isinstance(path, (str, bytes, os.PathLike)):
        raise TypeError(f"a path (str or os.PathLike) is needed here, not {type(path).__name__}")
    return path


def _write_bytes(path: "os.PathLike[str] | str", data: bytes) -> None:
    with open(_path(path), "wb") as out:
        out.write(data)


def _read_text(path: "os.PathLike[str] | str") -> bytes:
    """The file's bytes, as the tools read them."""
    with open(_path(path), "rb") as f:
        data = f.read(_LARGEST_INPUT + 1)
    if len(data) > _LARGEST_INPUT:
        raise ValueError(f"{os.fspath(path)} is too large for a design or aperture file")
    return data
