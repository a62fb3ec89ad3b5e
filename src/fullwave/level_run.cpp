#include "fullwave/level_run.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "fullwave/engine_process.hpp"
#include "fullwave/model_xml.hpp"
#include "fullwave/probe_extraction.hpp"
#include "fullwave/scratch_folder.hpp"
#include "fullwave/result_check.hpp"
#include "fullwave/run_estimate.hpp"

namespace fs = std::filesystem;

namespace brevantis::fullwave {

namespace {

// An energy against its peak that no field of a run falls to.
constexpr double kEnergyNeverReached = 1e-300;


std::string read_probe(const fs::path& file, ProbeSeries& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "the engine wrote no " + file.filename().string();
  std::ostringstream s;
  s << in.rdbuf();
  const std::string problem = read_probe_text(s.str(), out);
  return problem.empty() ? "" : file.filename().string() + ": " + problem;
}

std::string place(const std::string& level_name) {
  std::string s = level_name;
  std::replace(s.begin(), s.end(), ' ', '-');
  return s;
}

}  // namespace

Excitation fixed_length(const CouplerModel& m, const ModelGrid& g, Excitation e) {
  e.max_timesteps = estimated_timesteps(g, m, e);
  // The engine takes 0 for its default of 1e-6, which a run longer than
  // four seconds (a loaded machine) would reach: an energy no field falls
  // to instead, so that every run is the same number of steps.
  e.end_energy = kEnergyNeverReached;
  return e;
}

std::vector<int> needed_excitations(const CouplerModel& m) {
  if (end_for_end_symmetric(m, 1e-6)) return {1};
  return {1, 2};
}

std::string model_file_name(const MeshLevel& level, int port) {
  return place(level.name) + "-port" + std::to_string(port) + ".xml";
}

std::string run_excitation(const CouplerModel& m, const ModelGrid& g, const Excitation& asked, const VerifyBand& band,
                           const RunControl& control, const std::string& folder,
                           const std::function<void(double)>& progress, std::vector<Column>& columns,
                           long& timesteps) {
  const Excitation e = fixed_length(m, g, asked);
  const fs::path dir(folder);
  const std::string name = "model.xml";
  const RunFolder run_folder(dir.string());
  if (std::string problem = run_folder.make(); !problem.empty()) return problem;
  {
    std::ofstream file(dir / name, std::ios::binary);
    file << model_xml(m, g, e);
    if (!file) return "cannot write " + (dir / name).string();
  }
  EngineCall call{control.program, dir.string(), name, control.threads};
  std::string log;
  timesteps = e.max_timesteps;
  const std::string problem = run_engine(
      call,
      [&](const EngineStatus& s) {
        progress(std::min(1.0, static_cast<double>(s.timestep) / static_cast<double>(e.max_timesteps)));
      },
      control.stop, log);
  if (!problem.empty()) return problem;
  PortProbes probes;
  const double planned = static_cast<double>(e.max_timesteps) * time_step(g);
  for (int p = 1; p <= 4; ++p) {
    for (int k = 0; k < kVoltagePlanes; ++k) {
      const std::string name = probe_voltage_name(p, k);
      if (std::string bad = read_probe(dir / name, probes[p - 1][k]); !bad.empty()) return bad;
      if (std::string bad = truncation_problem(probes[p - 1][k], planned); !bad.empty()) return name + ": " + bad;
    }
  }
  columns = measured_columns(probes, g, e.port, band.f_ghz);
  if (std::string bad = columns_problem(columns, band.f_ghz); !bad.empty()) {
    columns.clear();
    return "the engine's run is no result: " + bad;
  }
  return "";
}

std::string run_level(const CouplerModel& m, const MeshLevel& level, const VerifyBand& band, const RunControl& control,
                      const std::string& scratch, LevelResult& out) {
  out = {};
  out.level = level;
  out.grid = model_grid(m, level, band.f_low, band.f_high);
  const std::vector<int> ports = needed_excitations(m);
  std::vector<std::vector<Column>> columns(ports.size());
  const auto started = std::chrono::steady_clock::now();
  for (size_t run = 0; run < ports.size(); ++run) {
    Excitation e;
    e.port = ports[run];
    e.f_low = band.f_low;
    e.f_high = band.f_high;
    out.models.emplace_back(model_file_name(level, e.port), model_xml(m, out.grid, fixed_length(m, out.grid, e)));
    const fs::path folder = fs::path(scratch) / (place(level.name) + "-port" + std::to_string(e.port));
    const double done = static_cast<double>(run), runs = static_cast<double>(ports.size());
    const std::string problem = run_excitation(
        m, out.grid, e, band, control, folder.string(), [&](double f) { control.progress((done + f) / runs); },
        columns[run], out.timesteps);
    if (!problem.empty()) return problem;
    control.progress((done + 1) / runs);
  }
  for (size_t n = 0; n < band.f_ghz.size(); ++n) {
    std::optional<Column> second;
    if (columns.size() > 1) second = columns[1][n];
    out.s.push_back(filled_matrix(columns[0][n], second));
  }
  out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return "";
}

}  // namespace brevantis::fullwave
