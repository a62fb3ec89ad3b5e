#pragma once
// Where the holes of a coupler are no longer small, or lie outside what the
// calibration covers, one caution each, naming the hole and the figure:
//   the diameter against the free-space wavelength at the band's top
//     (small-aperture theory assumes a small hole: beyond a third of it the
//     model's own finite-size factor tan(u)/u passes 1.4, and the hole is
//     more than half way to passing its own lowest mode);
//   the web of metal between a pair's holes, or between a hole and the
//     next, against the wall's thickness and the larger hole's diameter
//     (under one thickness, or a quarter of the diameter, the holes'
//     evanescent fields overlap, which the classical model does not hold
//     and the calibrated one holds only as the interaction of dipoles and
//     quadrupoles);
//   the calibration's own correction of the hole's coupled and isolated
//     waves, as a share of the larger of them (beyond 30 % at a band
//     frequency the classical model is far off there);
//   for the calibrated model, a hole outside the calibration's grid (its
//     correction is the grid edge's).
// Reads a, b, t, pair and ntotal of the state and the apertures 1 to ntotal.

#include <functional>
#include <string>
#include <vector>

#include "calibration/hole_model.hpp"
#include "state/design_state.hpp"
#include "state/driver_vars.hpp"

namespace brevantis::calibration {

inline constexpr double kSmallHoleWavelengths = 1.0 / 3.0;
inline constexpr double kLeastWebWalls = 1.0;
inline constexpr double kLeastWebDiameters = 0.25;
inline constexpr double kLargestCorrection = 0.3;

// length: a length (inches) as the reports give it, with its unit.
std::vector<std::string> hole_cautions(const DesignState& st, const ApertureArray& dia, const ApertureArray& edge,
                                       const ApertureArray& al, float f_low, float f_high, HoleModel model,
                                       const std::function<std::string(float)>& length);

}  // namespace brevantis::calibration
