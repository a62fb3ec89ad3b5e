#pragma once
// The analysis sweep (start, stop, step) and the wall material.

#include "input/dialogue.hpp"

namespace brevantis {

void analysis_frequencies(Dialogue& q);

}  // namespace brevantis
