#include "design/stop_signals.hpp"

#include <signal.h>

#include <csignal>
#include <iterator>

namespace brevantis {

namespace {

volatile std::sig_atomic_t g_caught = 0;
// A dropped ssh session sends SIGHUP, and Ctrl-\ SIGQUIT: each stops the run
// as Ctrl-C does, so that the engine goes with the program.
constexpr int kStops[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction g_old[std::size(kStops)];

void note(int signal) { g_caught = signal; }

}  // namespace

StopSignals::StopSignals() {
  g_caught = 0;
  struct sigaction a {};
  a.sa_handler = note;
  sigemptyset(&a.sa_mask);
  a.sa_flags = 0;  // no restart: a blocking call returns, and the run looks at the flag
  for (std::size_t k = 0; k < std::size(kStops); ++k) sigaction(kStops[k], &a, &g_old[k]);
}

StopSignals::~StopSignals() {
  for (std::size_t k = 0; k < std::size(kStops); ++k) sigaction(kStops[k], &g_old[k], nullptr);
}

const char* StopSignals::name(int signal) {
  switch (signal) {
    case SIGINT: return "Ctrl-C";
    case SIGHUP: return "SIGHUP";
    case SIGQUIT: return "SIGQUIT";
    default: return "SIGTERM";
  }
}

int StopSignals::caught() { return g_caught; }

}  // namespace brevantis
