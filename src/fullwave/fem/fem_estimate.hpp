#pragma once
// The best estimate from the finite elements' levels, at each frequency.
//
// With two levels (a mesh choice and the level below it) the estimate is
// the finer level's matrix, each figure uncertain by its change from the
// coarser: the rim's error falls by a factor of two or more a level (an
// order of about 1.4 on a 0.25 in hole), so the change covers what is left.
// With three (converged) the coupling and the isolation are extrapolated
// from the two last changes with the order they show (held to 1/2..3), each
// uncertain by the larger of twice the last change and the extrapolation's
// own step; the finest matrix's coupled and isolated entries are scaled to
// them.
// Where the changes do not shrink, the finest level stands, uncertain by
// the larger change.

#include <vector>

#include "fullwave/verify_estimate.hpp"

namespace brevantis::fullwave::fem {

// One value per level, coarsest first: the estimate and its uncertainty.
Figure level_estimate(const std::vector<double>& values);

// runs: each level's matrices, coarsest first, at the same frequencies.
std::vector<FullWavePoint> fem_estimate(const std::vector<std::vector<Matrix>>& runs);

}  // namespace brevantis::fullwave::fem
