#include "support/program_run.hpp"

#include <cstdlib>
#include <fstream>
#include <set>
#include <system_error>
#include <sstream>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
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
  std::string command = "cd " + quoted(folder.string()) + " && timeout 1800 " + quoted(program);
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
    if (e.is_regular_file()) files[e.path().lexically_relative(dir).string()] = read_bytes(e.path());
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

ChildRun run_child(const fs::path& folder, const std::vector<std::string>& argv, const fs::path& in,
                   const fs::path& out, ChildLimits limits) {
  const fs::path side = folder.parent_path();
  const std::string out_name = out.empty() ? (side / "stdout").string() : out.string();
  const std::string err_name = (side / "stderr").string();
  const std::string in_name = in.string();
  const std::string where = folder.string();
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  ChildRun run;
  const pid_t pid = ::fork();
  if (pid < 0) return run;
  if (pid == 0) {
    // Only calls that are safe between fork and exec.
    const int fd_in = ::open(in_name.c_str(), O_RDONLY);
    const int fd_out = ::open(out_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int fd_err = ::open(err_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd_in < 0 || fd_out < 0 || fd_err < 0 || ::chdir(where.c_str()) != 0) ::_exit(127);
    ::dup2(fd_in, 0);
    ::dup2(fd_out, 1);
    ::dup2(fd_err, 2);
    if (limits.data != 0) {
      const rlimit r{limits.data, limits.data};
      ::setrlimit(RLIMIT_DATA, &r);
    }
    if (limits.file_size != 0) {
      const rlimit r{limits.file_size, limits.file_size};
      ::setrlimit(RLIMIT_FSIZE, &r);
      ::signal(SIGXFSZ, SIG_IGN);
    }
    ::alarm(1800);  // a run that hangs is ended (under a sanitizer and load a run takes minutes)
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid) return run;
  if (WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  run.peak_memory_kb = usage.ru_maxrss;
  if (out.empty()) run.out = read_bytes(out_name);
  run.err = read_bytes(err_name);
  return run;
}

}  // namespace brevantis::testing
