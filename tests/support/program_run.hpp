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

// Whether the tests are built with the address sanitizer, which cannot run
// under a memory limit and needs more memory of its own.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// A program run with its streams and limits chosen: standard input from
// `in` (a file or a FIFO), standard output to `out` or, when that is empty,
// to a file beside the folder that is read back into `out`; standard error
// is read back into `err`. The limits are in bytes (0: none); a file-size
// limit makes writes beyond it fail with EFBIG instead of ending the program.
struct ChildLimits {
  std::size_t data = 0;
  std::size_t file_size = 0;
};
struct ChildRun : ProgramRun {
  int signal = 0;           // the signal that ended it, or 0
  long peak_memory_kb = 0;  // its largest resident size
};
ChildRun run_child(const std::filesystem::path& folder, const std::vector<std::string>& argv,
                   const std::filesystem::path& in, const std::filesystem::path& out = {},
                   ChildLimits limits = {});

std::string read_bytes(const std::filesystem::path& p);
void write_bytes(const std::filesystem::path& p, const std::string& bytes);
// Every regular file below `dir`, by relative path.
std::map<std::string, std::string> files_below(const std::filesystem::path& dir);

// The delivered defaults file.
std::string delivered_defaults();

}  // namespace brevantis::testing
