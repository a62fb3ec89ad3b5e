#pragma once
// Asks the name of the aperture dimension file and reads it into the
// aperture arrays (n, ntotal, dia, edge, al) and fg0def. A faulty or short
// file writes its message, sets iselect to -1 and returns false.

#include "input/dialogue.hpp"

namespace brevantis {

bool read_aperture_file(Dialogue& q);

}  // namespace brevantis
