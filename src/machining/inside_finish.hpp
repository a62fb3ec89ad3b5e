#pragma once
// The finish a drawing asks of a guide's inside when the design names none:
// the largest roughness MIL-DTL-85 allows drawn guide of the material (its
// table II, arithmetic average: aluminium and other metals 63 micro-inches,
// copper, brass, silver and gold 32, each doubled for guides 4 in wide or
// more), as the drawing's unit writes it (micrometres on the nearest ISO
// 1302 grade: 63 micro-inches is Ra 1.6).

#include <string>

#include "drawing/wall_layout.hpp"

namespace brevantis {

std::string inside_finish(const std::string& material, double guide_width_inches, LengthUnit unit);

}  // namespace brevantis
