#include "verification/coupler_verification.hpp"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "fullwave/scratch_folder.hpp"
#include "fullwave/run_estimate.hpp"
#include "fullwave/verify_estimate.hpp"
#include "fullwave/verify_plan.hpp"
#include "fullwave/verify_run.hpp"
#include "progress/progress_report.hpp"
#include "response/export_sweep.hpp"
#include "text/number_text.hpp"
#include "verification/fullwave_files.hpp"
#include "verification/fullwave_summary.hpp"

namespace fs = std::filesystem;

namespace brevantis {

namespace {

// Frequencies of the files: the band evenly, every listed frequency among them.
constexpr int kLeastFrequencies = 80;

std::vector<double> file_frequencies(const VerifyRequest& r) {
  const int gaps = static_cast<int>(std::max<size_t>(r.listed.size(), 2) - 1);
  const int per_gap = std::max(1, (kLeastFrequencies + gaps - 1) / gaps);
  const int n = gaps * per_gap;
  std::vector<double> f;
  for (int k = 0; k <= n; ++k) {
    // As the model's sweep holds them, in single precision.
    f.push_back(static_cast<float>(r.f_low + (r.f_high - r.f_low) * k / n));
  }
  return f;
}

std::string run_name(const fullwave::MeshLevel& level) {
  std::string s = level.name;
  std::replace(s.begin(), s.end(), ' ', '-');
  return s;
}

std::string what_the_estimate_is(const std::string& mesh) {
  if (mesh == "converged") {
    return "Best estimate: the finest level (placement 0) with the coupled entries scaled to the zero-cell "
           "estimate of the coupling, fitted to the mean of the placements at every level";
  }
  return "Best estimate: mesh " + mesh +
         " at placement 0 with the coupled entries scaled to the mean coupling of its two placements "
         "(uncertain by their spread; the staircase's bias, which mesh = \"converged\" removes, is not in it)";
}

}  // namespace

std::string verify_couplers(const std::vector<CouplerToVerify>& couplers, const VerifyRequest& request,
                            std::ostream& err, bool terminal, const std::function<bool()>& stop,
                            std::vector<OutputFile>& files, std::string& summary) {
  const std::optional<std::vector<fullwave::MeshLevel>> levels = fullwave::verify_runs(request.mesh);
  if (!levels) return "no such mesh: " + request.mesh;
  const std::vector<double> f = file_frequencies(request);
  std::vector<fullwave::VerifyJob> jobs;
  double seconds = 0;
  long fewest = 0, most = 0;
  int runs = 0;
  for (const CouplerToVerify& c : couplers) {
    jobs.push_back({c.model, {request.f_low, request.f_high, f}, *levels});
    const fullwave::JobCost cost = fullwave::job_cost(jobs.back(), request.threads);
    seconds += cost.seconds;
    fewest = runs == 0 ? cost.fewest_cells : std::min(fewest, cost.fewest_cells);
    most = std::max(most, cost.most_cells);
    runs += cost.engine_runs;
  }
  err << "Full-wave verification, mesh " << request.mesh << ": " << runs << " engine runs of "
      << with_commas(fewest) << (fewest == most ? "" : " to " + with_commas(most)) << " cells, about "
      << time_text(seconds) << " on " << request.threads << (request.threads == 1 ? " thread\n" : " threads\n");

  fullwave::ScratchFolder scratch;
  if (std::string problem = scratch.make("brevantis-fullwave"); !problem.empty()) return problem;
  ProgressReport report(err, "Full-wave", seconds, terminal);
  fullwave::RunControl control;
  control.program = request.program;
  control.threads = request.threads;
  control.stop = stop;
  double done = 0;
  std::string run_lines;
  for (size_t k = 0; k < couplers.size(); ++k) {
    const CouplerToVerify& c = couplers[k];
    std::vector<fullwave::LevelResult> results;
    const std::string problem = fullwave::run_job(
        jobs[k], control, (fs::path(scratch.path()) / std::to_string(k)).string(),
        [&](double s) { report.advance(done + s); }, results);
    if (stop()) return kStopped;
    if (!problem.empty()) return c.title + ": " + problem;
    done += fullwave::job_cost(jobs[k], request.threads).seconds;

    Comparison comparison;
    comparison.title = c.title;
    comparison.mesh = request.mesh;
    comparison.f = f;
    const std::vector<float> model_f(f.begin(), f.end());
    comparison.model = sweep_points(*c.response, model_f, request.jobs);
    comparison.fullwave = fullwave::verify_estimate(results);

    std::vector<fullwave::Matrix> best;
    for (const fullwave::FullWavePoint& p : comparison.fullwave) best.push_back(p.s);
    files.push_back({c.prefix + "fullwave.s4p", fullwave_touchstone(c.title, what_the_estimate_is(request.mesh), f, best)});
    files.push_back({c.prefix + "fullwave.csv", fullwave_csv(comparison)});
    files.push_back({c.prefix + "fullwave.svg", fullwave_svg(comparison)});
    for (const fullwave::LevelResult& r : results) {
      files.push_back({c.prefix + "fullwave-" + run_name(r.level) + ".s4p",
                       fullwave_touchstone(c.title,
                                           "One run: mesh " + r.level.name + ", cell near the holes " +
                                               fixed(r.grid.hole_cell, 4) + " mm, " + with_commas(r.grid.cells()) +
                                               " cells",
                                           f, r.s)});
      for (const auto& [name, xml] : r.models) files.push_back({c.prefix + "fullwave/" + name, xml});
      run_lines += "  " + c.prefix + r.level.name + ": cell " + fixed(r.grid.hole_cell, 3) + " mm, " +
                   with_commas(r.grid.cells()) + " cells, " + std::to_string(r.timesteps) + " time steps, " +
                   fixed(r.seconds, 1) + " s\n";
    }
    summary += "Full-wave verification of " + c.title + " (openEMS, mesh " + request.mesh + ", " +
               std::to_string(results.size()) + " runs):\n";
    summary += fullwave_summary(comparison, request.listed);
  }
  report.finish();
  err << "Full-wave runs:\n" << run_lines;
  return "";
}

}  // namespace brevantis
