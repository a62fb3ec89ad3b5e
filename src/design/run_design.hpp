#pragma once
// brevantis-design from its arguments to its exit status: reads and checks
// the design file, runs the design, writes its folder (all or none) and
// prints the summary. A problem is one line on err and exit status 2.

#include <ostream>
#include <string>
#include <vector>

#include "input/clock.hpp"

namespace brevantis {

int run_design(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const Clock& clock);

}  // namespace brevantis
