#pragma once
// A stand-in for the solver, for checking the space-mapped tuning's whole
// flow in seconds: the analysis of the coupler with every diameter larger by
// a known amount, which space mapping must undo. Its columns hold the
// analysis' amplitudes with no phase (S21 so that the column carries no
// more power than came in); it is no physics, and the files say so.

#include <functional>
#include <optional>
#include <string>

#include "spacemap/fullwave_fine_model.hpp"

namespace brevantis::spacemap {

struct StandIn {
  double diameter_shift = 0;  // inches, added to every diameter
  double seconds = 0;         // each evaluation takes this long, as a solver would
};

// "SHIFT" or "SHIFT,SECONDS" (inches, seconds). Returns an empty string, or
// the problem in one line.
std::string read_stand_in(const std::string& text, StandIn& out);

// An evaluation asked to stop (stop() true while it waits) gives none.
ColumnModel stand_in_columns(const StandIn& s, const std::function<bool()>& stop);

}  // namespace brevantis::spacemap
