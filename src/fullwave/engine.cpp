#include "fullwave/engine.hpp"

#include <cstdlib>

#include "fullwave/fem/fem_engine.hpp"
#include "fullwave/openems_engine.hpp"

namespace brevantis::fullwave {

EngineSettings installed_engines(int threads, int processes) {
  EngineSettings s;
  s.openems = BREVANTIS_OPENEMS;
  s.python = BREVANTIS_FEM_PYTHON;
  s.fem_script = BREVANTIS_FEM_SCRIPT;
  if (const char* script = std::getenv("BREVANTIS_FEM_SCRIPT"); script && *script) s.fem_script = script;
  s.threads = threads;
  s.processes = processes;
  return s;
}

const std::vector<std::string>& engine_names() {
  static const std::vector<std::string> names{"fem", "openems"};
  return names;
}

std::unique_ptr<Engine> engine_named(const std::string& name) {
  if (name == "fem") return std::make_unique<fem::FemEngine>();
  if (name == "openems") return std::make_unique<OpenEmsEngine>();
  return nullptr;
}

}  // namespace brevantis::fullwave
