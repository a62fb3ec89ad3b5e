#include "fullwave/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace brevantis::fullwave {

namespace {

double now_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::string last_lines(const std::string& text, int lines) {
  size_t at = text.size();
  while (at > 0 && (text[at - 1] == '\n' || text[at - 1] == '\r')) --at;
  const size_t end = at;
  while (lines-- > 0 && at > 0) {
    at = text.rfind('\n', at - 1);
    if (at == std::string::npos) return text.substr(0, end);
  }
  return text.substr(at == 0 ? 0 : at + 1, end - (at == 0 ? 0 : at + 1));
}

bool ended_well(const ChildEnd& end) {
  return end.started && !end.stopped && WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0;
}

ChildEnd run_child(const ChildCall& call, const std::function<void(std::string_view)>& on_line,
                   const std::function<bool()>& stop) {
  ChildEnd end;
  int out[2];
  if (pipe(out) != 0) {
    end.tail = std::string("cannot start the engine: ") + std::strerror(errno);
    return end;
  }
  std::vector<char*> argv;
  for (const std::string& a : call.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    close(out[0]);
    close(out[1]);
    end.tail = std::string("cannot start the engine: ") + std::strerror(errno);
    return end;
  }
  if (child == 0) {
    setpgid(0, 0);
    dup2(out[1], 1);
    dup2(out[1], 2);
    close(out[0]);
    close(out[1]);
    if (chdir(call.folder.c_str()) != 0) _exit(126);
    for (const auto& [name, value] : call.environment) setenv(name.c_str(), value.c_str(), 1);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  setpgid(child, child);
  close(out[1]);
  std::string pending;
  double stopped_at = 0;
  bool killed = false;
  for (;;) {
    if (!end.stopped && stop()) {
      kill(-child, SIGTERM);
      kill(child, SIGTERM);
      end.stopped = true;
      stopped_at = now_seconds();
    }
    if (end.stopped && !killed && now_seconds() - stopped_at > kGraceSeconds) {
      kill(-child, SIGKILL);
      kill(child, SIGKILL);
      killed = true;
    }
    pollfd p{out[0], POLLIN, 0};
    const int ready = poll(&p, 1, 200);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    end.tail.append(buffer, static_cast<size_t>(n));
    if (end.tail.size() > 2 * kKeptOutput) end.tail.erase(0, end.tail.size() - kKeptOutput);
    pending.append(buffer, static_cast<size_t>(n));
    size_t at;
    while ((at = pending.find_first_of("\r\n")) != std::string::npos) {
      on_line(std::string_view(pending).substr(0, at));
      pending.erase(0, at + 1);
    }
    if (pending.size() > kKeptOutput) pending.clear();  // a line without end is no status
  }
  close(out[0]);
  // The output closed: the engine is ending. Wait for it, killing it when
  // a stop's grace runs out.
  for (;;) {
    const pid_t r = waitpid(child, &end.status, WNOHANG);
    if (r == child) break;
    if (r < 0 && errno != EINTR) break;
    if (end.stopped && !killed && now_seconds() - stopped_at > kGraceSeconds) {
      kill(-child, SIGKILL);
      killed = true;
    }
    if (!end.stopped && stop()) {
      kill(-child, SIGTERM);
      end.stopped = true;
      stopped_at = now_seconds();
    }
    usleep(20000);
  }
  end.started = !(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 127);
  return end;
}

}  // namespace brevantis::fullwave
