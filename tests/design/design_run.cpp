#include "design/design_run.hpp"

#include <sys/wait.h>

#include <cstdlib>

namespace fs = std::filesystem;

namespace brevantis::testing {

namespace {

std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace

ProgramRun run_design_in(const fs::path& folder, const std::vector<std::string>& args) {
  const fs::path side = folder.parent_path();
  std::string command = "cd " + quoted(folder.string()) + " && timeout 120 " + quoted(BREVANTIS_DESIGN_FIXED_CLOCK_EXE);
  for (const std::string& a : args) command += " " + quoted(a);
  command += " < /dev/null > ../stdout 2> ../stderr";
  const int status = std::system(command.c_str());
  ProgramRun run;
  if (WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
  run.out = read_bytes(side / "stdout");
  run.err = read_bytes(side / "stderr");
  fs::remove(side / "stdout");
  fs::remove(side / "stderr");
  return run;
}

std::string answer_lines(const std::vector<std::string>& answers) {
  std::string text;
  for (const std::string& a : answers) text += a + "\n";
  return text;
}

}  // namespace brevantis::testing
