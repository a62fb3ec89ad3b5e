#include "design/fullwave_tuning.hpp"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "design/stop_signals.hpp"
#include "fullwave/scratch_folder.hpp"
#include "fullwave/run_estimate.hpp"
#include "progress/progress_report.hpp"
#include "fullwave/engine.hpp"
#include "fullwave/fem/fem_levels.hpp"
#include "fullwave/passivity.hpp"
#include "spacemap/engine_fine_model.hpp"
#include "spacemap/fine_cache.hpp"
#include "spacemap/stand_in_model.hpp"
#include "text/number_text.hpp"
#include "tuning/tuning_variables.hpp"

namespace fs = std::filesystem;

namespace brevantis {

namespace {

// The grid placements each evaluation averages: the hole centres on a line
// and midway between two.
const std::vector<double> kPlacements{0.0, 0.5};
constexpr double kMillimetresPerInch = 25.4;

// The solver's settings as the cache knows them: everything that changes an
// evaluation's result.
std::string level_text(const fullwave::MeshLevel& l) {
  std::string t = "openEMS level " + l.name + " hole_cells " + nine_digits(l.hole_cells) + " wall_cells " +
                  std::to_string(l.wall_cells) + " per_wavelength " + nine_digits(l.per_wavelength) + " placements";
  for (double p : kPlacements) t += " " + nine_digits(p);
  return t;
}

// The targets: the design's requirements when it has them, else its mean
// coupling within the tuning's tolerance; with objective = "flatness" the
// model's optimum's flatness too, and the tuning's floor on the directivity
// where the requirements name none; without a directivity or flatness, the
// directivity as high as it goes.
tuning::SpaceMappingTargets targets_of(const TuningPlan& plan, const tuning::Coupler& start,
                                       const std::vector<float>& f) {
  tuning::SpaceMappingTargets t;
  t.coupling = plan.tune->target_coupling;
  t.coupling_tolerance = plan.tune->coupling_tolerance;
  if (plan.requirements) {
    const tuning::Requirements& r = *plan.requirements;
    if (r.coupling) t.coupling = *r.coupling;
    t.coupling_limit = r.coupling_limit;
    t.directivity = r.min_directivity;
    t.vswr = r.max_vswr;
  }
  if (plan.tune->objective == tuning::TuneObjective::flatness) {
    t.flatness = tuning::metrics_of(tuning::coarse_response(start, f)).flatness;
    if (!t.directivity) t.directivity = plan.tune->min_directivity;
  }
  return t;
}

// The engine's request for a coupler of the mapping at the band's frequencies
// (perfect conductors, as the mapping's evaluations are).
fullwave::EngineRequest request_for(const tuning::Coupler& c, const std::vector<float>& f, const std::string& mesh,
                                    bool alone) {
  return {spacemap::solver_model(c), {f.front(), f.back(), {f.begin(), f.end()}}, mesh, {}, alone};
}

}  // namespace

std::string run_fullwave_tuning(const TuningPlan& plan, const TuningOutcome& o, const std::string& cache,
                                int32_t threads, std::ostream& err, MappedOutcome& out) {
  const FullwaveTuning& w = *plan.fullwave;
  out.f = plan.band.frequencies();
  out.synthesised = o.synthesised;
  out.start_tuned = o.delivered.has_value();
  out.start = o.delivered ? *o.delivered : o.synthesised;
  out.cache = cache;
  out.settings.free = plan.tune->free;
  out.settings.limits = plan.tune->limits;
  out.settings.budget = w.budget;
  out.settings.targets = targets_of(plan, out.start, out.f);
  if (plan.tune->objective == tuning::TuneObjective::flatness) {
    out.settings.flatness_tuning = *plan.tune;
    out.settings.band = plan.band;
  }

  StopSignals signals;
  const auto stop = [] { return StopSignals::caught() != 0; };
  const bool terminal = stderr_is_terminal();
  // The synthesised coupler's evaluation, the mapping's, then the
  // surrogate's on the coupling and (flatness sought) on the flatness.
  const int surrogate = out.settings.surrogate_budget * (out.settings.flatness_tuning ? 2 : 1);
  const int most = w.budget + 1 + surrogate;
  const std::string surrogate_words = " (the surrogate's steps, up to " + std::to_string(surrogate) + ", included)";
  int evaluation = 0;
  std::unique_ptr<ProgressReport> report;
  int placement = 1;

  spacemap::ColumnModel solver;
  std::string settings_text, problem;
  double each = 0;  // estimated seconds of one evaluation
  const char* stand_in_text = ::getenv(kStandInVariable);
  if (stand_in_text != nullptr) {
    spacemap::StandIn s;
    const std::string bad = spacemap::read_stand_in(stand_in_text, s);
    if (!bad.empty()) return std::string(kStandInVariable) + ": " + bad;
    out.stand_in = true;
    out.solver = "a stand-in for the solver: the analysis with every diameter " +
                 fixed(s.diameter_shift, 4) + " in larger";
    settings_text = "stand-in diameter_shift " + nine_digits(s.diameter_shift);
    solver = spacemap::stand_in_columns(s, stop);
    each = s.seconds;
  }

  fullwave::ScratchFolder scratch;
  spacemap::FineModelSettings fine;
  if (!out.stand_in && w.engine == "fem") {
    spacemap::EngineFineSettings engine;
    engine.engine = fullwave::engine_named("fem");
    engine.settings = fullwave::installed_engines(threads, 1);
    engine.settings.stop = stop;
    engine.mesh = w.mesh;
    engine.alone = true;  // the level's figures; their bound is the check's
    engine.progress = [&](double seconds) {
      if (report) report->advance(seconds);
    };
    if (std::string problem = scratch.make("brevantis-spacemap"); !problem.empty()) return problem;
    engine.scratch = scratch.path();
    // Everything that changes an evaluation's result: the engine, its level
    // (the levels' own rules are in the solver's version of the script).
    out.engine_title = "finite elements";
    const fullwave::fem::FemLevel level = fullwave::fem::fem_runs(w.mesh).value().back();
    settings_text = "finite elements mesh " + w.mesh + " alone level " + level.name + " rim_cells " +
                    std::to_string(level.rim_cells) + " degree " + std::to_string(level.degree) +
                    " per_wavelength " + nine_digits(fullwave::fem::kGuideCellsPerWavelength);
    out.solver = "finite elements, level " + w.mesh + " alone (rim cells of 1/" + std::to_string(level.rim_cells) +
                 " of each hole's diameter), perfect conductors";
    solver = spacemap::engine_columns(engine, problem);
    const fullwave::EnginePlan plan = engine.engine->plan(request_for(out.start, out.f, w.mesh, true), engine.settings);
    each = plan.seconds;
    err << "Space mapping on the finite elements, mesh " << w.mesh << ": the synthesised coupler and at most "
        << w.budget << (w.budget == 1 ? " mapping evaluation" : " mapping evaluations") << ", each " << plan.text
        << ", about " << time_text(each) << " an evaluation on " << threads << (threads == 1 ? " thread" : " threads")
        << ", " << time_text(each * most) << " at most" << surrogate_words << "\n";
  } else if (!out.stand_in) {
    fine.level = fullwave::named_level(w.mesh);
    fine.placements = kPlacements;
    fine.control.program = BREVANTIS_OPENEMS;
    fine.control.threads = threads;
    fine.control.stop = stop;
    fine.control.progress = [&](double fraction) {
      if (report) report->advance(each * (placement - 1 + fraction) / static_cast<double>(kPlacements.size()));
    };
    fine.starting = [&](int i, int) { placement = i; };
    if (std::string problem = scratch.make("brevantis-spacemap"); !problem.empty()) return problem;
    fine.scratch = scratch.path();
    out.engine_title = "openEMS";
    settings_text = level_text(fine.level);
    out.solver = "openEMS, mesh " + w.mesh + ", the two grid placements averaged";
    solver = spacemap::fullwave_columns(fine, problem);

    const fullwave::CouplerModel m = spacemap::solver_model(out.start);
    const fullwave::ModelGrid g = fullwave::model_grid(m, fine.level, out.f.front(), out.f.back());
    const fullwave::Excitation e{1, out.f.front(), out.f.back()};
    each = static_cast<double>(kPlacements.size()) * fullwave::estimated_seconds(g, m, e, threads);
    err << "Space mapping on openEMS, mesh " << w.mesh << ": the synthesised coupler and at most " << w.budget
        << (w.budget == 1 ? " mapping evaluation" : " mapping evaluations") << ", each " << kPlacements.size()
        << " engine runs of about " << with_commas(g.cells()) << " cells, about " << time_text(each)
        << " an evaluation on " << threads << (threads == 1 ? " thread" : " threads") << ", "
        << time_text(each * most) << " at most" << surrogate_words << "\n";
  }
  if (!out.stand_in && w.check != "none") {
    // The check's size is known before the mapping: a check that cannot be
    // made is said now, not after the evaluations.
    const fullwave::EnginePlan checking = fullwave::engine_named(w.engine)->plan(
        request_for(out.start, out.f, w.check, false), fullwave::installed_engines(threads, 1));
    if (!checking.refusal.empty()) {
      return "the full-wave check of the delivered coupler at mesh " + w.check + ": " + checking.refusal +
             " ([tune] fullwave_check = a smaller mesh, or \"none\")";
    }
  }
  err << "Full-wave evaluations are kept in " << cache
      << "; a run stopped part way resumes from them\n";

  // Each evaluation the solver makes is shown with its time left.
  const spacemap::ColumnModel shown = [&](const tuning::Coupler& c,
                                          const std::vector<float>& f) -> std::optional<spacemap::Columns> {
    placement = 1;
    report = std::make_unique<ProgressReport>(err, "Full-wave evaluation " + std::to_string(evaluation + 1) +
                                                       " of at most " + std::to_string(most),
                                              std::max(each, 1e-6), terminal);
    std::optional<spacemap::Columns> columns = solver(c, f);
    report.reset();
    return columns;
  };
  std::string cache_problem;
  const spacemap::FineCache kept(cache, settings_text);
  if (std::string bad = kept.writable(); !bad.empty()) return "the full-wave evaluations cannot be kept: " + bad;
  const auto caution = [&](const std::string& why) {
    err << "brevantis-design: warning: " << why << "\n";
    out.cautions.push_back(why);
  };
  const spacemap::ColumnModel cached =
      spacemap::cached(shown, kept, out.made, out.replayed, cache_problem, caution);
  const spacemap::ColumnModel model = [&](const tuning::Coupler& c,
                                          const std::vector<float>& f) -> std::optional<spacemap::Columns> {
    ++evaluation;
    return cached(c, f);
  };
  out.mapped = spacemap::map_tuning(out.synthesised, out.start, out.f, model, out.settings);
  if (stop()) return "";
  if (!out.stand_in && w.check != "none" && out.mapped.result.best >= 0 && problem.empty()) {
    // The delivered coupler verified at the check's mesh, with its
    // uncertainty: what the summary and the plot show of it.
    const std::unique_ptr<fullwave::Engine> checker = fullwave::engine_named(w.engine);
    fullwave::EngineSettings settings = fullwave::installed_engines(threads, 1);
    settings.stop = stop;
    settings.say = [&](const std::string& line) { err << line << "\n"; };
    const fullwave::EngineRequest request = request_for(out.mapped.result.coupler, out.f, w.check, false);
    const fullwave::EnginePlan checking = checker->plan(request, settings);
    err << "Full-wave check of the delivered coupler (" << checker->title() << "), mesh " << w.check << ": "
        << checking.text << ", about " << time_text(checking.seconds) << " on " << threads
        << (threads == 1 ? " thread" : " threads") << "\n";
    report = std::make_unique<ProgressReport>(err, "Full-wave check of the delivered coupler",
                                              std::max(checking.seconds, 1e-6), terminal);
    fullwave::EngineAnswer answer;
    std::string bad = checker->run(request, settings, scratch.path() + "/check",
                                   [&](double seconds) { report->advance(seconds); }, answer);
    report.reset();
    if (stop()) return "";
    if (bad.empty()) bad = fullwave::unphysical_estimate(answer.estimate, request.band.f_ghz);
    if (!bad.empty()) return "the full-wave check of the delivered coupler: " + bad;
    out.check = std::move(answer);
    out.check_mesh = w.check;
    out.check_title = checker->title();
    out.check_text = checker->estimate_text(w.check);
  }
  if (!out.stand_in && w.engine == "openems") {
    // The staircase's cell against the webs: the finite elements' mesh
    // follows the metal and needs no such caution.
    const tuning::TuningVariables vars(out.start, out.settings.free);
    auto check = [&](const tuning::Coupler& c, const std::string& which) {
      const double web = spacemap::thinnest_web(c) * kMillimetresPerInch;
      const fullwave::ModelGrid g =
          fullwave::model_grid(spacemap::solver_model(c), fine.level, out.f.front(), out.f.back());
      if (web < g.hole_cell) {
        out.cautions.push_back(which + ": its thinnest web of metal, " + fixed(web, 3) +
                               " mm, is narrower than the grid's cell near the holes, " + fixed(g.hole_cell, 3) +
                               " mm: on the grid it may vanish, joining two holes or a hole and the side wall");
      }
    };
    check(out.synthesised, "the synthesised coupler");
    for (std::size_t i = 0; i < out.mapped.result.steps.size(); ++i) {
      tuning::Coupler c = out.start;
      vars.apply(out.mapped.result.steps[i].fine_design, c);
      check(c, "step " + std::to_string(i + 1));
    }
  }
  if (!problem.empty()) return "the full-wave evaluation: " + problem;
  if (!cache_problem.empty()) return cache_problem;
  return "";
}

}  // namespace brevantis
