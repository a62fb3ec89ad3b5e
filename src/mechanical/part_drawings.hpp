#pragma once
// The sheets of the drawing set beyond the plate's: each body in a front view
// (along the guides, from datum A's side) and a top view, placed by the
// drawing's projection (third angle in inches: the top view above; first
// angle in millimetres: below), every face and bore dimensioned from the
// body's end (X), its outside face (Y) and its underside (Z); and the
// assembly in a front view with its parts list. The plate keeps its own
// sheet (wall_sheet).

#include <string>

#include "drawing/part_sheet.hpp"
#include "drawing/wall_part.hpp"
#include "mechanical/coupler_parts.hpp"

namespace brevantis {

enum class Body { lower, upper };

// The bore's tolerance text on a body's sheet: the guide's standard one, or
// the general tolerance where the guide has none.
PartSheetContent body_sheet(const CouplerParts& c, const WallPart& plate, Body which, const MechanicalSettings& m);

PartSheetContent assembly_sheet(const CouplerParts& c, const WallPart& plate, const MechanicalSettings& m);

// The parts list's rows (its header first), as the assembly sheet has them.
std::vector<std::vector<std::string>> parts_list(const CouplerParts& c, const MechanicalSettings& m);

}  // namespace brevantis
