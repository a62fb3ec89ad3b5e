#pragma once
// The aperture coupling model of one coupling position (one hole, or a pair
// of holes at x and a - x), at the guide wavelength lg0.
//   icode <= 1: inverse, first estimate of the diameter d for coupling cr;
//   icode == 2: forward without wall thickness: cr, xx, by, bz from d;
//   icode > 2 : forward with the wall thickness t.
// Reads a, b, t, x and pair of the geometry.

#include <cstdint>

#include "state/design_state.hpp"

namespace brevantis {

void couplng(const Blk3& geometry, float& cr, float& d, float& xx, float& by, float& bz, float lg0,
             int32_t icode);

}  // namespace brevantis
