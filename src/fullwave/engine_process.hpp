#pragma once
// The openEMS engine as a child process: started in the model's folder in a
// process group of its own (so a Ctrl-C reaches this program, which then
// stops the engine), its output read line by line for its status.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "fullwave/child_process.hpp"

namespace brevantis::fullwave {

// A status line of the engine:
//   [@        4s] Timestep:        13456 || Speed:  115.3 MC/s (...) || Energy: ~2.14e-21 (-81.79dB)
struct EngineStatus {
  long timestep = 0;
  double speed_mcells = 0;  // million cell updates per second
  double energy_db = 0;     // the field energy against its peak
};
std::optional<EngineStatus> engine_status(std::string_view line);

struct EngineCall {
  std::string program = "openEMS";
  std::string folder;      // the model's folder, where the probes are written
  std::string model_file;  // its name inside the folder
  int threads = 1;
  // After SIGTERM the engine's group has this long to end before SIGKILL.
  double stop_grace_seconds = 5;
};


// Runs the engine to its end. on_status sees every status line; stop() is
// asked a few times a second, and when it answers true the engine is
// stopped (SIGTERM, then SIGKILL after the grace period). Returns an empty
// string, "stopped", or what went wrong (with the engine's last lines of
// output). log receives the engine's output, its middle left out beyond
// kKeptLogHead + kKeptLogTail bytes.
std::string run_engine(const EngineCall& call, const std::function<void(const EngineStatus&)>& on_status,
                       const std::function<bool()>& stop, std::string& log);

}  // namespace brevantis::fullwave
