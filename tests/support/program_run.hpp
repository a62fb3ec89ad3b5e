#pragma once
// Runs the program (clock fixed) in a working folder with the given console
// input, and collects what it wrote.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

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

// A command-line program with these arguments (each quoted for the shell),
// run in folder with no console input.
ProgramRun run_command_in(const std::filesystem::path& folder, const std::string& program,
                          const std::vector<std::string>& args);

// Runs /usr/bin/python3 on script with the arguments, in folder; its output
// (both streams) goes to run.out.
ProgramRun run_python_in(const std::filesystem::path& folder, const std::string& script,
                         const std::vector<std::string>& args);

std::string read_bytes(const std::filesystem::path& p);
void write_bytes(const std::filesystem::path& p, const std::string& bytes);
// Every regular file below `dir`, by relative path.
std::map<std::string, std::string> files_below(const std::filesystem::path& dir);

// The delivered defaults file.
std::string delivered_defaults();

}  // namespace brevantis::testing
