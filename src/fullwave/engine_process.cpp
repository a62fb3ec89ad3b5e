#include "fullwave/engine_process.hpp"

#include <cstdlib>

#include "fullwave/child_process.hpp"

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
  ChildCall child{{call.program, call.model_file, "--engine=multithreaded", "--numThreads=" + std::to_string(call.threads)},
                  call.folder,
                  {},
                  call.stop_grace_seconds};
  const ChildEnd end = run_child(
      child,
      [&](std::string_view line) {
        if (const auto status = engine_status(line)) on_status(*status);
      },
      stop);
  log = end.tail;
  if (end.stopped) return "stopped";
  if (!end.started) return "cannot run " + call.program + " (Debian package openems)";
  if (!ended_well(end)) {
    return "the engine failed (status " + std::to_string(end.status) + "): " + last_lines(log, 3);
  }
  return "";
}

}  // namespace brevantis::fullwave
