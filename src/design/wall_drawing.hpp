#pragma once
// The drawing of the common broad wall for the machine shop, as an ASCII DXF
// file of version AC1015: the guide's inside outline over the coupler's length
// plus half a guide width at each end, every hole as a circle at its centre,
// each hole's diameter as text beside it, and the title with the unit below.
// Layers OUTLINE, HOLES and TEXT; the header sets the drawing unit
// ($INSUNITS 1 inch or 4 mm, $MEASUREMENT 0 or 1).
//
// Drawing coordinates are the hole table's: X along the guide from the first
// aperture's centre, Y across it from the side wall, in the chosen unit.

#include <string>

#include "design/wall_layout.hpp"

namespace brevantis {

// Writes the drawing to path. Returns an empty string, or the problem in one
// line; a layout with a value that is not a finite number writes nothing.
std::string write_wall_dxf(const std::string& path, const WallLayout& w, LengthUnit unit,
                           const std::string& title);

}  // namespace brevantis
