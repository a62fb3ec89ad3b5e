// Whole sessions: arbitrary bytes as the console input of the program, in a
// private working folder that holds the delivered defaults file and the
// sample aperture file (placed afresh for every run: a session may store a
// report under their names). Every '/' of the input is made a '_', so that
// every file the session names stays inside that folder. The run ends with
// status 0 or 2, every console line ends with CR LF, a fault is reported on
// standard error, and every report said to be stored is in its file.

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/fuzz_support.hpp"

namespace fz = brevantis::fuzzing;

namespace {

std::map<std::string, std::string> delivered;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  delivered["BrevantisDEMO.DEF"] = fz::project_file("data/BrevantisDEMO.DEF");
  delivered["HolesDEMO.DAT"] = fz::project_file("data/HolesDEMO.DAT");
  fz::enter_private_folder();
  return 0;
}

namespace {

// A report said to be stored is in its file: the file holds the closing
// line that names it (the last one, as a report stored again under a name
// left earlier starts that file afresh).
void check_stored_reports(const std::string& out) {
  static constexpr std::string_view kStored = " stored in User filename = ";
  std::map<std::string, std::string> last_line_of;
  for (std::size_t at = out.find(kStored); at != std::string::npos; at = out.find(kStored, at + 1)) {
    const std::size_t begin = out.rfind('\n', at) + 1;  // npos + 1 is 0
    const std::size_t end = out.find('\n', at);
    const std::string field = out.substr(at + kStored.size(), 20);
    // The name without its trailing blanks, as the system sees it: up to a
    // zero byte.
    std::string name = field.substr(0, field.find_last_not_of(' ') + 1);
    name = name.substr(0, name.find('\0'));
    last_line_of[name] = out.substr(begin, end + 1 - begin);
  }
  for (const auto& [name, line] : last_line_of) {
    std::ifstream file(name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (!file || bytes.str().find(line) == std::string::npos) fz::finding("a stored report is not in " + name);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  std::replace(input.begin(), input.end(), '/', '_');
  fz::reset_folder(delivered);
  const fz::RunResult run = fz::run_whole_program(input, 1 << 20);
  fz::check_run(run);
  if (!run.budget_spent) check_stored_reports(run.out);
  return 0;
}
