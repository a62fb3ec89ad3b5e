#pragma once
// The hole table for the machine shop: a header row, then one row per hole
// (a pair's two holes as two rows) with its number, its aperture, diameter,
// position along the guide from the first aperture's centre, distance from
// the side wall to its centre, and the voltage coupling coefficient the hole
// itself realises at the design centre frequency.
//
// Lengths in the chosen unit, six decimals in inches or four in mm (a
// millionth of an inch, a tenth of a micrometre); the coupling with nine
// significant digits. For example, in mm:
//   hole,aperture,diameter_mm,along_guide_mm,from_side_wall_mm,voltage_coupling_per_hole
//   1,1,3.8100,0.0000,5.0800,0.0123456789

#include <string>

#include "design/wall_layout.hpp"

namespace brevantis {

std::string hole_table_csv(const WallLayout& w, LengthUnit unit);

}  // namespace brevantis
