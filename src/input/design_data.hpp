#pragma once
// The design data dialogue. design_data asks everything of a synthesis;
// the analysis function uses the number of coupling elements and the guide
// width on their own.

#include "input/dialogue.hpp"

namespace brevantis {

void design_data(Dialogue& q);
// The number of coupling elements N: sets n and ntotal (at most 50).
void number_of_elements(Dialogue& q);
// The guide width A: sets a, lc10, fc10, the first spacing from fg0def, and
// clears the band.
void guide_width(Dialogue& q);

}  // namespace brevantis
