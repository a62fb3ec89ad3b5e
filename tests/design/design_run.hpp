#pragma once
// Running brevantis-design (clock fixed, as the console under test) in a
// working folder.

#include <filesystem>
#include <string>
#include <vector>

#include "support/program_run.hpp"

namespace brevantis::testing {

// brevantis-design with these arguments (each quoted for the shell), run in folder.
ProgramRun run_design_in(const std::filesystem::path& folder, const std::vector<std::string>& args);

// Answer lines for the console, each ended by a line feed.
std::string answer_lines(const std::vector<std::string>& answers);

}  // namespace brevantis::testing
