#pragma once
// The finite elements' levels of refinement and what each mesh choice runs.
//
// The levels differ at the rims, where the field is singular (r^(-1/3) at
// the right-angled edge of a hole through a wall): each hole's rim is meshed
// with cells of its diameter over rim_cells, growing linearly away from it;
// the guide elsewhere with cells of a sixth of the free-space wavelength at
// the band's top, and Nedelec elements of degree 2 throughout. Halving the
// rim's cells moved a 0.25 in hole's coupling by 0.05 to 0.07 dB from coarse
// to fine and 0.014 to 0.023 dB from fine to xfine; fine was 0.035 to 0.048
// dB from a converged outside solution, the extrapolation within 0.02 dB.
//
// A single level runs with the level below it, whose change to it is its
// uncertainty; "converged" runs the three and extrapolates.

#include <optional>
#include <string>
#include <vector>

namespace brevantis::fullwave::fem {

struct FemLevel {
  std::string name;
  int rim_cells = 0;  // across a hole's diameter, at its rim
  int degree = 2;     // of the Nedelec elements
};

inline constexpr double kGuideCellsPerWavelength = 6;

// "coarse", "fine", "xfine", "converged".
const std::vector<std::string>& fem_mesh_choices();
inline constexpr const char* kDefaultFemMesh = "fine";

// The levels a choice runs, coarsest first; none for an unknown choice.
std::optional<std::vector<FemLevel>> fem_runs(const std::string& mesh);

}  // namespace brevantis::fullwave::fem
