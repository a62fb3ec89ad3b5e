#include "support/program_run.hpp"

#include <cstdlib>
#include <fstream>
#include <set>
#include <system_error>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include "support/test_paths.hpp"

namespace fs = std::filesystem;

namespace brevantis::testing {

namespace {

// The folders this test program made; removed when it ends.
struct ScratchFolders {
  std::set<fs::path> made;
  ~ScratchFolders() {
    std::error_code ignored;
    for (const auto& p : made) fs::remove_all(p, ignored);
  }
};
ScratchFolders scratch;

std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The streams live beside the working folder, not in it.
ProgramRun run_redirected(const fs::path& folder, const std::string& program, const std::vector<std::string>& args,
                          const std::string& err_redirect) {
  const fs::path side = folder.parent_path();
  std::string command = "cd " + quoted(folder.string()) + " && timeout 120 " + quoted(program);
  for (const std::string& a : args) command += " " + quoted(a);
  command += " < /dev/null > ../stdout " + err_redirect;
  const int status = std::system(command.c_str());
  ProgramRun run;
  if (WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
  run.out = read_bytes(side / "stdout");
  run.err = read_bytes(side / "stderr");
  fs::remove(side / "stdout");
  fs::remove(side / "stderr");
  return run;
}

}  // namespace

fs::path fresh_folder(const std::string& name) {
  const fs::path p = fs::temp_directory_path() / ("brevantis-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(p);
  fs::create_directories(p / "work");
  scratch.made.insert(p);
  return p / "work";
}

std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_bytes(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

std::map<std::string, std::string> files_below(const fs::path& dir) {
  std::map<std::string, std::string> files;
  if (!fs::exists(dir)) return files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (e.is_regular_file()) files[fs::relative(e.path(), dir).string()] = read_bytes(e.path());
  }
  return files;
}

std::string delivered_defaults() { return read_bytes(fs::path(source_dir()) / "data/BrevantisDEMO.DEF"); }

ProgramRun run_program_in(const fs::path& folder, const std::string& console_input) {
  // The console streams live beside the working folder, not in it.
  const fs::path side = folder.parent_path();
  write_bytes(side / "stdin", console_input);
  const std::string command = "cd '" + folder.string() + "' && timeout 60 '" + fixed_clock_program() +
                              "' < ../stdin > ../stdout 2> ../stderr";
  const int status = std::system(command.c_str());
  ProgramRun run;
  if (WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
  run.out = read_bytes(side / "stdout");
  run.err = read_bytes(side / "stderr");
  return run;
}

ProgramRun run_command_in(const fs::path& folder, const std::string& program, const std::vector<std::string>& args) {
  return run_redirected(folder, program, args, "2> ../stderr");
}

ProgramRun run_python_in(const fs::path& folder, const std::string& script, const std::vector<std::string>& args) {
  write_bytes(folder.parent_path() / "check.py", script);
  std::vector<std::string> all{(folder.parent_path() / "check.py").string()};
  all.insert(all.end(), args.begin(), args.end());
  return run_redirected(folder, "/usr/bin/python3", all, "2>&1");
}

}  // namespace brevantis::testing
