#pragma once
// Takes the design's date and time, writes the banner and asks the program
// function; for analysis also the option and the sub-option. Sets ifunc, iop,
// isubop, the date and time fields, and the analysis labels.

#include "input/dialogue.hpp"

namespace brevantis {

void choose_function(Dialogue& q);

}  // namespace brevantis
