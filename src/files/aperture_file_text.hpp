#pragma once
// A coupler as an aperture dimension file, the console's own input for the
// analysis of a coupler from a file: a title, the number of apertures, each
// aperture's diameter, edge distance and spacing, and the design centre
// frequency. Nine significant digits, so the file reads back as the same
// single-precision values.

#include <cstdint>
#include <string>

#include "state/driver_vars.hpp"

namespace brevantis {

std::string aperture_file_text(const std::string& title, int32_t ntotal, const ApertureArray& dia,
                               const ApertureArray& edge, const ApertureArray& al, float fg0);

}  // namespace brevantis
