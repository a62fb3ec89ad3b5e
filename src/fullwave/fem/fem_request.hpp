#pragma once
// The request the finite-element solver reads (JSON): the coupler, the
// band and the level. The solver writes its answer beside it, in answer.txt.

#include <string>

#include "fullwave/coupler_model.hpp"
#include "fullwave/fem/fem_levels.hpp"
#include "fullwave/level_run.hpp"
#include "fullwave/wall_loss.hpp"

namespace brevantis::fullwave::fem {

inline constexpr double kLightMillimetresPerNanosecond = 299.792458;

// The guide's cell away from the holes (mm) for a band's top frequency.
double guide_cell(double f_high_ghz);

// walls: at each of the band's frequencies, or none for perfect conductors.
std::string request_json(const CouplerModel& m, const VerifyBand& band, const FemLevel& level,
                         const std::vector<WallLoss>& walls = {});

}  // namespace brevantis::fullwave::fem
