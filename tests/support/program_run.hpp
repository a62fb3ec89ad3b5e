#pragma once
// Runs the program (clock fixed) in a working folder with the given console
// input, and collects what it wrote.

#include <filesystem>
#include <map>
#include <string>

namespace brevantis::testing {

struct ProgramRun {
  int exit_status = -1;
  std::string out;
  std::string err;
};

// A fresh, empty working folder under the system's temporary folder,
// removed when the test program ends.
std::filesystem::path fresh_folder(const std::string& name);

ProgramRun run_program_in(const std::filesystem::path& folder, const std::string& console_input);

std::string read_bytes(const std::filesystem::path& p);
void write_bytes(const std::filesystem::path& p, const std::string& bytes);
// Every regular file below `dir`, by relative path.
std::map<std::string, std::string> files_below(const std::filesystem::path& dir);

// The delivered defaults file.
std::string delivered_defaults();

}  // namespace brevantis::testing
