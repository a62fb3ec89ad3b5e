#include "design/design_run.hpp"

namespace brevantis::testing {

ProgramRun run_design_in(const std::filesystem::path& folder, const std::vector<std::string>& args) {
  return run_command_in(folder, BREVANTIS_DESIGN_FIXED_CLOCK_EXE, args);
}

std::string answer_lines(const std::vector<std::string>& answers) {
  std::string text;
  for (const std::string& a : answers) text += a + "\n";
  return text;
}

}  // namespace brevantis::testing
