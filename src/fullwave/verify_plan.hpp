#pragma once
// The runs a verification makes for a mesh choice. A single level is run at
// both grid placements (hole centres on a line, and midway between two):
// the staircase of a round hole depends on where it sits on the grid, and
// the two runs show by how much. "converged" runs every level at both
// placements, for the zero-cell estimate.

#include <optional>
#include <string>
#include <vector>

#include "fullwave/mesh_rule.hpp"

namespace brevantis::fullwave {

// "coarse", "fine", "xfine", "xxfine", "converged".
const std::vector<std::string>& mesh_choices();

// The levels to run, coarsest first; none for an unknown choice. A level at
// placement 0.5 is named "<level> offset".
std::optional<std::vector<MeshLevel>> verify_runs(const std::string& mesh);

}  // namespace brevantis::fullwave
