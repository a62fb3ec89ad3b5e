#pragma once
// The whole coupler as a STEP assembly (AP214, OpenCASCADE's XDE): one named
// solid per part, the lower body, the plate with its holes, the upper body
// with its bends, a flange on every port with its bore and bolt holes, and
// the isolated port's wedge load, all in the plate's coordinates and unit
// (coupler_parts).

#include <string>

#include "drawing/wall_part.hpp"
#include "mechanical/coupler_parts.hpp"
#include "solid/coupler_solid.hpp"

namespace brevantis {

// The parts' names in the file, as the assembly sheet's parts list has them.
std::vector<std::string> assembly_part_names(const CouplerParts& c);

// Writes the assembly to path. Returns an empty string, or the problem in one line.
std::string write_assembly_step(const std::string& path, const WallPart& plate, const CouplerParts& parts,
                                const SolidStamp& stamp);

}  // namespace brevantis
