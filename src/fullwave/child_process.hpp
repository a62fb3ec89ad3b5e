#pragma once
// An engine as a child process: started in its folder in a process group of
// its own (so a Ctrl-C reaches this program, which then stops the engine),
// its output read line by line. A stop is SIGTERM to the group, then SIGKILL
// when the engine has not ended after a grace period; only the output's
// last part is kept, however much the engine prints.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brevantis::fullwave {

inline constexpr double kGraceSeconds = 5;
// The output kept at most: its start and its last lines, which say what
// went wrong; an engine that prints without end must not fill memory.
inline constexpr std::size_t kKeptLogHead = 16 * 1024, kKeptLogTail = 48 * 1024;

struct ChildCall {
  std::vector<std::string> argv;  // argv[0] looked up on PATH
  std::string folder;             // the working folder
  std::vector<std::pair<std::string, std::string>> environment;  // set in the child
  // After SIGTERM the child's group has this long to end before SIGKILL.
  double stop_grace_seconds = kGraceSeconds;
};

struct ChildEnd {
  bool started = false;  // false: exec failed (status 127)
  bool stopped = false;  // stop() said so
  int status = 0;        // as waitpid gives it
  // The output, its middle left out beyond kKeptLogHead + kKeptLogTail bytes.
  std::string tail;
};

// Runs the child to its end. on_line sees every line of its output (standard
// output and error together); stop() is asked a few times a second.
ChildEnd run_child(const ChildCall& call, const std::function<void(std::string_view)>& on_line,
                   const std::function<bool()>& stop);

// True when the child ran and exited with status 0.
bool ended_well(const ChildEnd& end);

// The last `lines` lines of a text, and of them no more than a message holds.
std::string last_lines(const std::string& text, int lines);

}  // namespace brevantis::fullwave
