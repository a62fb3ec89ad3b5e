#pragma once
// Reading the defaults file at start-up: the defaults of the dialogue's
// questions and the first values of some working fields. A missing file ends
// the run (FatalFault) before anything is written; a missing or faulty entry
// writes its message, sets iselect to -1 and returns false.

#include "input/dialogue.hpp"

namespace brevantis {

inline constexpr const char* kDefaultsFileName = "BrevantisDEMO.DEF";

bool read_defaults_file(Dialogue& q);

}  // namespace brevantis
