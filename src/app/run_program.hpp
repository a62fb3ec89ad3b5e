#pragma once
// The whole program on the given console streams: returns the exit status,
// 0 for a normal end (a menu, or a fatal file fault reported by the
// dialogue), 2 after an input or open fault (reported on err).

#include <istream>
#include <ostream>

#include "input/clock.hpp"

namespace brevantis {

int run_program(std::istream& in, std::ostream& out, std::ostream& err, const Clock& clock);

}  // namespace brevantis
