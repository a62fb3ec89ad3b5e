#include "fullwave/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace brevantis::fullwave {

namespace {

double now_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// No line a caller reads is longer than this.
constexpr size_t kLongestLine = 4096;

// The output as it comes: its head and its last kKeptLogTail bytes.
class BoundedLog {
 public:
  explicit BoundedLog(std::string& log) : log_(log) {}
  void append(const char* data, size_t n) {
    if (log_.size() < kKeptLogHead) {
      const size_t take = std::min(n, kKeptLogHead - log_.size());
      log_.append(data, take);
      data += take;
      n -= take;
    }
    if (n == 0) return;
    skipped_ += n;
    tail_.append(data, n);
    if (tail_.size() > 2 * kKeptLogTail) tail_.erase(0, tail_.size() - kKeptLogTail);
  }
  void finish() {
    if (tail_.size() > kKeptLogTail) tail_.erase(0, tail_.size() - kKeptLogTail);
    skipped_ -= tail_.size();
    if (skipped_ > 0) log_ += "\n[" + std::to_string(skipped_) + " bytes of the engine's output left out]\n";
    log_ += tail_;
  }

 private:
  std::string& log_;
  std::string tail_;
  size_t skipped_ = 0;
};

}  // namespace

std::string last_lines(const std::string& text, int lines) {
  constexpr size_t kMost = 2000;
  size_t at = text.size();
  while (at > 0 && (text[at - 1] == '\n' || text[at - 1] == '\r')) --at;
  const size_t end = at;
  while (lines-- > 0 && at > 0) {
    at = text.rfind('\n', at - 1);
    if (at == std::string::npos) {
      at = 0;
      break;
    }
  }
  const size_t from = at == 0 ? 0 : at + 1;
  const std::string tail = text.substr(from, end - from);
  return tail.size() <= kMost ? tail : "..." + tail.substr(tail.size() - kMost);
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
  BoundedLog kept(end.tail);
  for (;;) {
    if (!end.stopped && stop()) {
      kill(-child, SIGTERM);
      kill(child, SIGTERM);
      end.stopped = true;
      stopped_at = now_seconds();
    }
    if (end.stopped && !killed && now_seconds() - stopped_at >= call.stop_grace_seconds) {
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
    kept.append(buffer, static_cast<size_t>(n));
    pending.append(buffer, static_cast<size_t>(n));
    size_t at;
    while ((at = pending.find_first_of("\r\n")) != std::string::npos) {
      on_line(std::string_view(pending).substr(0, at));
      pending.erase(0, at + 1);
    }
    if (pending.size() > kLongestLine) pending.clear();  // a line without end is no status
  }
  close(out[0]);
  // The output closed: the engine is ending. Wait for it, killing it when
  // a stop's grace runs out.
  for (;;) {
    const pid_t r = waitpid(child, &end.status, WNOHANG);
    if (r == child) break;
    if (r < 0 && errno != EINTR) break;
    if (end.stopped && !killed && now_seconds() - stopped_at >= call.stop_grace_seconds) {
      kill(-child, SIGKILL);
      kill(child, SIGKILL);
      killed = true;
    }
    if (!end.stopped && stop()) {
      kill(-child, SIGTERM);
      end.stopped = true;
      stopped_at = now_seconds();
    }
    usleep(20000);
  }
  kept.finish();
  end.started = !(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 127);
  return end;
}

}  // namespace brevantis::fullwave
