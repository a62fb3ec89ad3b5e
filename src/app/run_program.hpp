#pragma once
// The whole program on the given console streams: returns the exit status,
// 0 for a normal end (a menu, or a fatal file fault reported by the
// dialogue), 2 after an input, open or write fault (reported on err). Any
// other exception, running out of memory included, also ends the run with
// one line on err and status 2; the report files keep what was written.

#include <istream>
#include <ostream>

#include "input/clock.hpp"

namespace brevantis {

int run_program(std::istream& in, std::ostream& out, std::ostream& err, const Clock& clock);

}  // namespace brevantis
