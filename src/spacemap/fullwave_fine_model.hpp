#pragma once
// The full-wave solver as the fine model of the space-mapped tuning: a
// coupler of the tuning (inches, the console's arrays) becomes the solver's
// model (millimetres), is run at one mesh level for each grid placement
// asked for, excited at port 1, and gives the coupled, isolated and input
// wave amplitudes at the band frequencies, the placements' complex waves
// averaged (the staircase of a hole couples differently at each placement;
// their mean scatters less about the round hole's answer).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fullwave/coupler_model.hpp"
#include "fullwave/level_run.hpp"
#include "fullwave/mesh_rule.hpp"
#include "tuning/space_mapping.hpp"

namespace brevantis::spacemap {

// The solver's model of a coupler: hole k at z = the sum of the spacings
// before it, x = its edge distance from the side wall (and a - x for the
// second hole of a pair), in millimetres.
fullwave::CouplerModel solver_model(const tuning::Coupler& c);

// The thinnest web of metal (inches) between neighbouring holes, a hole
// and the side wall, or the two holes of a pair. A grid whose cell near the
// holes is wider cannot tell the holes apart there.
double thinnest_web(const tuning::Coupler& c);

struct FineModelSettings {
  fullwave::MeshLevel level;            // its placement is set from `placements`
  std::vector<double> placements{0.0, 0.5};
  fullwave::RunControl control;
  std::string scratch;                  // a folder for the runs; each run's own is removed
  // Called before each run with its number (from 1) and the runs of one
  // evaluation, so a caller can show progress.
  std::function<void(int, int)> starting = [](int, int) {};
};

// One evaluation as the solver gives it: at each frequency the column of
// the excitation at port 1 (S11, S21, S31, S41), the placements' complex
// waves averaged.
using Columns = std::vector<fullwave::Column>;
using ColumnModel = std::function<std::optional<Columns>(const tuning::Coupler&, const std::vector<float>& f)>;

// The solver over these settings. An evaluation whose run fails or is
// stopped gives none; `problem` then holds what went wrong.
ColumnModel fullwave_columns(const FineModelSettings& settings, std::string& problem);

// The coupled, isolated and input amplitudes of an evaluation.
tuning::BandResponse response_of(const std::vector<float>& f, const Columns& columns);

// The fine model over these settings: fullwave_columns' response.
tuning::FineModel fullwave_fine_model(const FineModelSettings& settings, std::string& problem);

}  // namespace brevantis::spacemap
