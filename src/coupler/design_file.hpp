#pragma once
// A design file as written: every key of every section, with the line and
// column where its value stands, before any value is checked against
// another. Reading it refuses what is not TOML, an unknown section or key
// (a misspelt key must never be silently ignored) and a value of the wrong
// type; the checks of the values themselves come after (design_checks).
//
//   units = "in" | "mm"        at the top: the unit of every length the file
//                              holds (default inches); a length may also be
//                              written with its own unit, "22.86 mm", "0.9 in"
//   [coupler]                  law, coupling_db, apertures, (or aperture_file)
//   [coupler.superimposed]     holes_per_array, arrays   (instead of apertures)
//                              spacing_correction_percent, holes, edge_distance
//   [guide]                    standard, or width, height, wall
//   [band]                     low, high (GHz)
//   [analysis]                 start, stop, step (GHz), material or resistivity, roughness
//                              (micro-inches, or micrometres in a millimetre file, or
//                              "finish": the RMS roughness of [mechanical] finish's Ra),
//                              model (of the holes: classical | calibrated)
//   [output]                   units (of the files and the summary; default the file's), png
//   [tune]                     objective, coupling_tolerance_db, min_directivity_db, freeze_diameters,
//                              freeze_edge_distance, freeze_spacing, min_diameter,
//                              min_web, robust, step, fullwave, fullwave_budget,
//                              fullwave_engine, fullwave_mesh, fullwave_check
//   [tolerance]                diameter, edge_distance, spacing, wall (+-),
//                              distribution, trials, seed
//   [requirements]             coupling_limit_db, min_directivity_db, max_vswr
//   [verify]                   engine, mesh, frequencies, processes
//   [mechanical]               part_number, revision, drawn, checked, material, finish,
//                              general_tolerance,
//                              construction, flange, lead_in, lead_out, termination,
//                              load_length, load_material
//
// The sections and their keys are one table (design_file.cpp); a new section
// is a new row and new fields here.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace brevantis {

// Where a value (or a section) was written, and the value as shown in a
// message.
struct Place {
  uint32_t line = 0;
  uint32_t column = 0;
  std::string shown;
};

template <class T>
struct Given {
  std::optional<T> value;
  Place place;
  bool given() const { return value.has_value(); }
};

// A length as read: its value in inches (the roughness in micro-inches),
// and whether it was written with its own unit rather than the file's.
struct GivenLength : Given<double> {
  bool own_unit = false;
  double written = 0;  // the number as written, in the unit it was written in
  bool finish = false;  // a roughness written as "finish", taken from [mechanical] finish: no value here
};

struct DesignFile {
  std::string name;  // the file's name as given on the command line

  // At the top: the unit of every length without its own.
  Given<std::string> units;  // in | mm
  bool millimetres = false;

  // [coupler]
  Place coupler;
  Given<std::string> law;          // chebyshev | binomial
  Given<double> coupling_db;       // midband coupling factor
  Given<int64_t> apertures;        // one array of this many apertures
  Given<double> spacing_correction_percent;
  Given<std::string> holes;        // one | pair
  GivenLength edge_distance;
  Given<std::string> aperture_file;  // an aperture dimension file, in place of law, coupling and apertures
  // [coupler.superimposed]
  Place superimposed;
  bool has_superimposed = false;
  Given<int64_t> holes_per_array;
  Given<int64_t> arrays;

  // [guide]
  Place guide;
  bool has_guide = false;
  Given<std::string> standard;  // one of the popular guides, as "WR-90"
  GivenLength width, height, wall;

  // [band]
  Place band;
  bool has_band = false;
  Given<double> low, high;

  // [analysis]
  Place analysis;
  bool has_analysis = false;
  Given<double> start, stop, step;
  Given<std::string> material;
  Given<double> resistivity;  // micro-ohm-cm
  GivenLength roughness;  // micro-inches
  Given<std::string> model;  // classical | calibrated

  // [output]
  Place output;
  bool has_output = false;
  Given<std::string> output_units;  // in | mm; default the file's units
  Given<bool> png;                  // PNG pictures beside the plots

  // [tune]
  Place tune;
  bool has_tune = false;
  Given<std::string> objective;           // directivity | flatness
  Given<double> coupling_tolerance_db;    // the band's mean coupling within this of coupling_db
  Given<double> tune_min_directivity_db;  // the flatness tuning's floor on the worst directivity
  Given<bool> freeze_diameters, freeze_edge_distance, freeze_spacing;
  GivenLength min_diameter, min_web;
  Given<bool> robust;                     // the 5th percentile over [tolerance] instead
  Given<double> tune_step;                // GHz, the band's frequencies the tuning judges
  Given<bool> tune_fullwave;              // space mapping on the full-wave solver after the model's tuning
  Given<int64_t> fullwave_budget;         // full-wave evaluations at most
  Given<std::string> fullwave_engine;     // openems | fem
  Given<std::string> fullwave_mesh;       // coarse | fine | xfine | (openems) xxfine
  Given<std::string> fullwave_check;      // the delivered coupler's check: an engine's mesh or none

  // [tolerance]
  Place tolerance;
  bool has_tolerance = false;
  GivenLength tolerance_diameter, tolerance_edge_distance, tolerance_spacing, tolerance_wall;  // +-
  Given<std::string> distribution;  // uniform | normal
  Given<int64_t> trials, seed;

  // [requirements]
  Place requirements;
  bool has_requirements = false;
  Given<double> coupling_limit_db, min_directivity_db, max_vswr;

  // [verify]
  Place verify;
  bool has_verify = false;
  Given<std::string> engine;      // fem | openems
  Given<std::string> mesh;        // the engine's: coarse | fine | xfine | (openems) xxfine | converged
  Given<int64_t> verify_frequencies;  // band frequencies the summary lists
  Given<int64_t> processes;       // MPI processes of the finite elements

  // [mechanical]
  Place mechanical;
  bool has_mechanical = false;
  Given<std::string> part_number, revision, drawn, checked;  // the title block's
  Given<std::string> body_material, finish;                  // of the bodies and the plate
  Given<std::string> general_tolerance;                      // in place of the unit's usual one
  Given<std::string> construction;  // split-block | two-guides
  Given<std::string> flange;        // a standard flange's name, as "UG-39/U"
  GivenLength lead_in, lead_out;    // straight guide before the first hole and after the last
  Given<std::string> termination;   // load | flange: the isolated port
  GivenLength load_length;
  Given<std::string> load_material;

  bool has_coupler = false;
};

// Reads the file's whole text. Returns an empty string, or the fault in one
// line: "NAME:LINE:COLUMN: key = value: why".
std::string read_design_file(std::string_view text, const std::string& name, DesignFile& out);

// A value given outside any file (a keyword argument), under its key as
// "coupler.apertures": the section becomes present, the value is set with
// the same rules of type as a file's and shows in messages without a place.
// "units" ("in" or "mm") is the unit of the bare lengths set after it, as at
// the top of a file; a length may also be text with its own unit.
// Returns an empty string, or the fault in one line ("key = value: why").
using DesignValue = std::variant<double, int64_t, std::string, bool>;
std::string set_design_value(DesignFile& out, std::string_view key, const DesignValue& value);

// The message for a fault of the value at `where` of `key` (as
// "coupler.apertures"): "NAME:LINE:COLUMN: key = value: why"; without the
// line and column for a value given outside a file, without the name when
// there is none.
std::string value_fault(const DesignFile& d, std::string_view key, const Place& where, std::string_view why);

}  // namespace brevantis
