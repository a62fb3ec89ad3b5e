#pragma once
// brevantis-export from its arguments to its exit status: reads the input,
// sweeps, writes the requested files (all or none) and prints the band
// summary. A problem is one line on err and exit status 2; so is an input
// above 16 MB, and so is any exception (running out of memory included).

#include <ostream>
#include <string>
#include <vector>

namespace brevantis {

int run_export(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace brevantis
