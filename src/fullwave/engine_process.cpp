#include "fullwave/engine_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace brevantis::fullwave {

namespace {

std::optional<double> number_after(std::string_view line, std::string_view key) {
  const size_t at = line.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  const std::string rest(line.substr(at + key.size()));
  const char* begin = rest.c_str();
  while (*begin == ' ' || *begin == '~' || *begin == '(') ++begin;
  char* end = nullptr;
  const double v = std::strtod(begin, &end);
  if (end == begin) return std::nullopt;
  return v;
}

// No status line is longer than this.
constexpr size_t kLongestLine = 4096;

// The engine's output as it comes, its head and its last kKeptLogTail bytes.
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

// The last lines of the log, and of them no more than a message holds.
std::string last_lines(const std::string& log, int lines) {
  constexpr size_t kMost = 2000;
  size_t at = log.size();
  while (lines-- > 0 && at > 0) {
    at = log.rfind('\n', at - 1);
    if (at == std::string::npos) {
      at = 0;
      break;
    }
  }
  const std::string tail = at == 0 ? log : log.substr(at + 1);
  return tail.size() <= kMost ? tail : "..." + tail.substr(tail.size() - kMost);
}

}  // namespace

std::optional<EngineStatus> engine_status(std::string_view line) {
  const auto step = number_after(line, "Timestep:");
  const auto speed = number_after(line, "Speed:");
  const size_t energy = line.find("Energy:");
  if (!step || !speed || energy == std::string_view::npos) return std::nullopt;
  const auto db = number_after(line.substr(energy), "(");
  if (!db) return std::nullopt;
  return EngineStatus{static_cast<long>(*step), *speed, *db};
}

std::string run_engine(const EngineCall& call, const std::function<void(const EngineStatus&)>& on_status,
                       const std::function<bool()>& stop, std::string& log) {
  int out[2];
  if (pipe(out) != 0) return std::string("cannot start the engine: ") + std::strerror(errno);
  const std::string threads = "--numThreads=" + std::to_string(call.threads);
  const pid_t child = fork();
  if (child < 0) {
    close(out[0]);
    close(out[1]);
    return std::string("cannot start the engine: ") + std::strerror(errno);
  }
  if (child == 0) {
    setpgid(0, 0);
    dup2(out[1], 1);
    dup2(out[1], 2);
    close(out[0]);
    close(out[1]);
    if (chdir(call.folder.c_str()) != 0) _exit(126);
    std::vector<char*> argv{const_cast<char*>(call.program.c_str()), const_cast<char*>(call.model_file.c_str()),
                            const_cast<char*>("--engine=multithreaded"), const_cast<char*>(threads.c_str()),
                            nullptr};
    execvp(argv[0], argv.data());
    _exit(127);
  }
  setpgid(child, child);
  close(out[1]);
  using Clock = std::chrono::steady_clock;
  std::string pending;
  bool stopped = false, killed = false;
  Clock::time_point stopped_at;
  const auto stop_now = [&] {
    kill(-child, SIGTERM);
    kill(child, SIGTERM);
    stopped = true;
    stopped_at = Clock::now();
  };
  // Past the grace period the whole group goes, whatever it does with SIGTERM.
  const auto kill_when_due = [&] {
    if (stopped && !killed &&
        std::chrono::duration<double>(Clock::now() - stopped_at).count() >= call.stop_grace_seconds) {
      kill(-child, SIGKILL);
      kill(child, SIGKILL);
      killed = true;
    }
  };
  BoundedLog kept(log);
  for (;;) {
    if (!stopped && stop()) stop_now();
    kill_when_due();
    pollfd p{out[0], POLLIN, 0};
    const int ready = poll(&p, 1, 200);
    if (ready <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    kept.append(buffer, static_cast<size_t>(n));
    pending.append(buffer, static_cast<size_t>(n));
    size_t end;
    while ((end = pending.find_first_of("\r\n")) != std::string::npos) {
      if (const auto status = engine_status(std::string_view(pending).substr(0, end))) on_status(*status);
      pending.erase(0, end + 1);
    }
    // A line without end is not a status line; keep none of it beyond a line's worth.
    if (pending.size() > kLongestLine) pending.clear();
  }
  close(out[0]);
  // The engine may close its output and go on; its end is waited for the
  // same way, the stop and the grace period still in force.
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child || (done < 0 && errno != EINTR)) break;
    if (!stopped && stop()) stop_now();
    kill_when_due();
    poll(nullptr, 0, 50);
  }
  kept.finish();
  if (stopped) return "stopped";
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return "cannot run " + call.program + " (Debian package openems)";
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return "the engine failed (status " + std::to_string(status) + "): " + last_lines(log, 3);
  }
  return "";
}

}  // namespace brevantis::fullwave
