#pragma once
// The cautions that frequencies near the guide's higher modes bring.

#include "input/dialogue.hpp"

namespace brevantis {

// The TE20 caution and its offer; true when the user answers exactly 1 and
// so keeps the frequency.
bool accept_past_te20(Dialogue& q, float te20);

// The caution for frequencies above the TE01 or TE11 cut-off (te01 and te11);
// it refuses nothing.
void higher_mode_caution(Dialogue& q, float te01, float te11);

// TE01 and TE11 cut-off frequencies of the a by b guide.
float te01_cutoff(float b);
float te11_cutoff(float a, float b);

}  // namespace brevantis
