#include "python/coupler_model.hpp"

#include "coupler/mechanical_settings.hpp"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "calibration/hole_cautions.hpp"
#include "coupler/design_case.hpp"
#include "coupler/design_tuning.hpp"
#include "coupler/layout_cautions.hpp"
#include "coupler/length_text.hpp"
#include "coupler/mechanical_settings.hpp"
#include "coupler/tuning_plan.hpp"
#include "coupler/verify_settings.hpp"
#include "drawing/wall_layout.hpp"
#include "machining/build_check.hpp"
#include "fullwave/passivity.hpp"
#include "fullwave/wall_loss.hpp"
#include "fullwave/scratch_folder.hpp"
#include "progress/progress_report.hpp"
#include "input/aperture_records.hpp"
#include "input/clock.hpp"
#include "input/derived_values.hpp"
#include "progress/progress_report.hpp"
#include "response/coupler_input.hpp"
#include "text/number_text.hpp"

namespace brevantis::python {

namespace {

// The response is computed in runs of this many frequencies, a stop being
// looked at between them.
constexpr std::size_t kFrequenciesPerRun = 4096;
constexpr const char* kTunedHoles = "tuned-holes.dat";

void fail_on(const std::string& problem) {
  if (!problem.empty()) throw ModelFault(problem);
}

// Setting a value checks its type alone: a fault is of the type.
DesignFile file_of(const DesignKeys& keys, DesignFile f = {}) {
  for (const auto& [key, value] : keys) {
    const std::string problem = set_design_value(f, key, value);
    if (!problem.empty()) throw ModelTypeFault(problem);
  }
  return f;
}

void append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
  to.insert(to.end(), lines.begin(), lines.end());
}

float fc10_of(float a) {
  DesignState probe;
  set_guide_width(probe, a);
  return probe.blk1.fc10;
}

// The holes as the console's aperture file reader would accept them: 1 to
// 50 apertures, every length positive and finite in single precision.
void read_holes(const std::vector<double>& dia, const std::vector<double>& edge, const std::vector<double>& al,
                ApertureArray& d, ApertureArray& e, ApertureArray& s) {
  const std::size_t n = dia.size();
  if (n < 1 || n > static_cast<std::size_t>(kMaxApertures)) {
    throw ModelFault("the number of apertures must be from 1 to 50 (" + std::to_string(n) + " diameters given)");
  }
  if (edge.size() != n) {
    throw ModelFault(std::to_string(n) + " diameters but " + std::to_string(edge.size()) + " edge distances");
  }
  if (al.size() != n && al.size() + 1 != n) {
    throw ModelFault(std::to_string(n) + " diameters need " + std::to_string(n - 1) + " spacings (or " +
                     std::to_string(n) + ", the last one ignored), not " + std::to_string(al.size()));
  }
  const auto length = [](double v) {
    const float f = static_cast<float>(v);
    return std::isfinite(f) && f > 0.0f ? std::optional<float>(f) : std::nullopt;
  };
  for (std::size_t k = 0; k < n; ++k) {
    const int32_t i = static_cast<int32_t>(k) + 1;
    const std::optional<float> dk = length(dia[k]);
    const std::optional<float> ek = length(edge[k]);
    const std::optional<float> sk = k + 1 < n ? length(al[k]) : std::optional<float>(0.0f);
    if (!dk || !ek || !sk) {
      throw ModelFault("the dimensions of aperture " + std::to_string(i) +
                       " are faulty: every diameter, edge distance and spacing must be a positive finite number");
    }
    d(i) = *dk;
    e(i) = *ek;
    s(i) = *sk;
  }
}

}  // namespace

SettledGuide settle_guide(const DesignKeys& keys) {
  const DesignFile f = file_of(keys);
  Design d;
  fail_on(check_guide_alone(f, d));
  SettledGuide g;
  if (f.has_band) {
    fail_on(check_given_holes(f, d, g.cautions));
  }
  g.width = d.a;
  g.height = d.b;
  g.wall = d.t;
  g.band_low = d.fg1;
  g.band_high = d.fg2;
  g.te10_cutoff = fc10_of(d.a);
  return g;
}

void CouplerModel::finish(std::vector<std::string> cautions) {
  append(cautions, layout_cautions(name_, reports_.cautions));
  cautions_ = std::move(cautions);
  fail_on(unrealisable_hole(*st_, *dv_));
  analyse(d_, *st_, *dv_, reports_);
  fail_on(design_case(name_, d_, *st_, *dv_, case_));
  // Where the holes are no longer small or the calibration does not reach.
  for (const std::string& c : calibration::hole_cautions(*st_, dv_->dia, dv_->edge, dv_->al, d_.fg1, d_.fg2, d_.model,
                                                         [&](float v) { return length_fixed(v, d_.millimetres); })) {
    cautions_.push_back(name_ + ": caution: " + c);
  }
}

std::shared_ptr<CouplerModel> CouplerModel::synthesise(const DesignKeys& keys, const std::string& name) {
  const DesignFile f = file_of(keys);  // no file: its faults name no place
  auto m = std::shared_ptr<CouplerModel>(new CouplerModel());
  std::vector<std::string> cautions;
  fail_on(check_design(f, m->d_, cautions));
  TuningPlan plan;
  fail_on(check_tuning(f, m->d_, plan));
  m->name_ = name;
  m->d_.title = name;
  m->synthesised_ = true;
  m->file_ = f;
  brevantis::synthesise(m->d_, system_date_and_time(), *m->st_, *m->dv_, m->reports_);
  m->finish(std::move(cautions));
  return m;
}

std::shared_ptr<CouplerModel> CouplerModel::read_design(const std::string& text, const std::string& name) {
  DesignFile f;
  fail_on(read_design_file(text, name, f));
  auto m = std::shared_ptr<CouplerModel>(new CouplerModel());
  std::vector<std::string> cautions;
  fail_on(check_design(f, m->d_, cautions));
  TuningPlan plan;
  fail_on(check_tuning(f, m->d_, plan));
  m->name_ = std::filesystem::path(name).filename().string();
  m->synthesised_ = true;
  m->file_ = f;
  brevantis::synthesise(m->d_, system_date_and_time(), *m->st_, *m->dv_, m->reports_);
  m->finish(std::move(cautions));
  return m;
}

std::shared_ptr<CouplerModel> CouplerModel::analysed(DesignFile file, const Design& d, const std::string& name,
                                                     const std::string& aperture_file, float centre, int32_t ntotal,
                                                     const ApertureArray& dia, const ApertureArray& edge,
                                                     const ApertureArray& al, std::vector<std::string> cautions) {
  auto m = std::shared_ptr<CouplerModel>(new CouplerModel());
  m->name_ = name;
  m->file_ = std::move(file);
  m->d_ = d;
  analyse_dimensions(d, system_date_and_time(), aperture_file, centre, ntotal, dia, edge, al, *m->st_, *m->dv_,
                     m->reports_);
  m->finish(std::move(cautions));
  return m;
}

namespace {

// The guide, band and analysis of given holes, and their design centre.
Design given_holes_design(const DesignFile& f, const std::string& name, double centre,
                          std::vector<std::string>& cautions) {
  Design d;
  fail_on(check_given_holes(f, d, cautions));
  TuningPlan plan;
  fail_on(check_tuning(f, d, plan));
  d.title = name;
  const float fg0 = static_cast<float>(centre);
  if (!std::isfinite(fg0) || !(fg0 > 0.0f)) {
    throw ModelFault("the design centre frequency " + nine_digits(centre) + " GHz must be a positive finite number");
  }
  return d;
}

}  // namespace

std::shared_ptr<CouplerModel> CouplerModel::from_holes(const DesignKeys& keys, const std::string& name,
                                                             const std::vector<double>& diameters,
                                                             const std::vector<double>& edge_distances,
                                                             const std::vector<double>& spacings, double centre_ghz) {
  const DesignFile f = file_of(keys);
  std::vector<std::string> cautions;
  const Design d = given_holes_design(f, name, centre_ghz, cautions);
  ApertureArray dia, edge, al;
  read_holes(diameters, edge_distances, spacings, dia, edge, al);
  return analysed(f, d, name, name, static_cast<float>(centre_ghz), static_cast<int32_t>(diameters.size()), dia, edge,
                  al, std::move(cautions));
}

std::shared_ptr<CouplerModel> CouplerModel::read_aperture_file(const std::string& text, const std::string& name,
                                                                     const DesignKeys& keys) {
  CouplerInput in;
  fail_on(read_coupler_input(text, name, in));
  if (in.kind != CouplerInput::Kind::aperture_file) {
    throw ModelFault(name + " is a dimensional report; give an aperture dimension file");
  }
  // Its design centre, the record the export does not need.
  std::istringstream file(text);
  LineReader records(file, kApertureRecordColumns);
  ApertureArray dia, edge, al;
  const ApertureRecords r = read_aperture_records(records, dia, edge, al);
  const DesignFile f = file_of(keys);
  std::vector<std::string> cautions;
  const Design d = given_holes_design(f, name, r.fo, cautions);
  return analysed(f, d, name, name, r.fo, in.ntotal, in.dia, in.edge, in.al, std::move(cautions));
}

std::vector<SweepPoint> CouplerModel::respond(const std::vector<float>& frequencies, int32_t jobs,
                                              const std::atomic<bool>& stop) const {
  const std::vector<float>& f = frequencies.empty() ? case_.frequencies : frequencies;
  const float fc10 = fc10_of(case_.a);
  for (const float v : f) {
    if (!(v > fc10)) {
      throw ModelFault("the frequency " + shortest(v) + " GHz is not above the TE10 cut-off " + fixed(fc10, 4) +
                       " GHz of a guide " + shortest(case_.a) + " in wide");
    }
  }
  const int32_t threads = jobs > 0 ? jobs : machine_cores();
  std::vector<SweepPoint> points;
  points.reserve(f.size());
  for (std::size_t first = 0; first < f.size() && !stop.load(); first += kFrequenciesPerRun) {
    const std::size_t last = std::min(f.size(), first + kFrequenciesPerRun);
    const std::vector<float> run(f.begin() + static_cast<std::ptrdiff_t>(first),
                                 f.begin() + static_cast<std::ptrdiff_t>(last));
    const std::vector<SweepPoint> part = sweep_points(case_, run, threads);
    points.insert(points.end(), part.begin(), part.end());
  }
  if (const std::optional<float> bad = first_non_finite(points)) {
    throw ModelFault("the aperture model gives no finite response of this coupler at " + fixed(*bad, 4) +
                     " GHz (a hole too large for the guide?)");
  }
  return points;
}

tuning::Coupler CouplerModel::tuning_coupler() const {
  tuning::Coupler c;
  c.st = *st_;
  c.dia = dv_->dia;
  c.edge = dv_->edge;
  c.al = dv_->al;
  c.correction = calibration::correction_of(d_.model);
  return c;
}

CouplerModel::Tuned CouplerModel::tune(const DesignKeys& keys, int32_t jobs, const std::atomic<bool>& stop) const {
  DesignFile f = file_;
  f.has_tune = true;
  f = file_of(keys, f);
  TuningPlan plan;
  fail_on(check_tuning(f, d_, plan));
  if (d_.coup == 0.0f) {
    throw ModelFault("the tuning needs the coupling the coupler is meant to have: give coupling_db when it is made");
  }
  // The tool's own run: the tuning alone, or with robust tuning the trials
  // it needs.
  plan.tune->threads = jobs;
  plan.tune->stop = &stop;
  if (plan.robust) {
    plan.tolerance->stop = &stop;
  } else {
    plan.tolerance.reset();
  }
  plan.requirements.reset();
  // The tool's announcement and progress are for its own standard error.
  std::ostringstream unheard;
  const TuningOutcome o = run_tuning(plan, *st_, *dv_, band_frequencies(case_, d_), unheard);
  Tuned out;
  if (stop.load()) return out;  // interrupted: discarded
  out.nominal = *o.tuned;
  out.robust = o.robust;
  out.before = o.before;
  out.after = *o.after;
  out.band = o.judged;
  out.declined = o.declined;
  if (!o.delivered) return out;
  const tuning::Coupler& c = *o.delivered;
  out.coupler = analysed(f, d_, name_ + " tuned", kTunedHoles, st_->blk1.fg0, c.st.blk3.ntotal, c.dia, c.edge, c.al,
                         {});
  return out;
}

std::vector<OutputFile> CouplerModel::shop_files(ShopFile which, bool millimetres, const DateTimeValues& when,
                                                 bool allow_unbuildable, const DesignKeys& keys) const {
  TuningPlan plan;
  fail_on(check_tuning(file_, d_, plan));
  const LengthUnit unit = millimetres ? LengthUnit::mm : LengthUnit::inch;
  const tuning::ShopLimits limits = delivery_limits(plan);
  const std::vector<std::string> faults = build_faults(coupler_of(*st_, *dv_), limits, unit);
  if (!faults.empty() && !allow_unbuildable) {
    fail_on(unbuildable_text(name_, "the coupler", limits, unit, faults, "allow_unbuildable=True"));
  }
  DrawingOptions o;
  o.tolerances = drawing_tolerances(file_, plan, millimetres);
  o.when = when;
  fail_on(check_mechanical(keys.empty() ? file_ : file_of(keys, file_), d_, o.mechanical));
  Design d = d_;
  d.millimetres = millimetres;
  const std::vector<std::string> part_faults = parts_faults(d, *st_, *dv_, o, limits.min_web);
  if (!part_faults.empty() && !allow_unbuildable) {
    fail_on(parts_refusal(name_, "the coupler", part_faults, "allow_unbuildable=True"));
  }
  o.not_for_manufacture = !faults.empty() || !part_faults.empty();
  std::vector<OutputFile> files;
  fail_on(shop_file(which, d, *st_, *dv_, o, files));
  return files;
}

#ifdef BREVANTIS_FULLWAVE
namespace {

// The full-wave frequencies by default: the band evenly, as the design
// tool's files have them with no frequency listed.
constexpr int kFullWaveGaps = 80;


}  // namespace
#endif

CouplerModel::FullWave CouplerModel::verify(const DesignKeys& keys, const std::vector<double>& frequencies,
                                            int32_t threads, const std::atomic<bool>& stop,
                                            const std::function<void(const std::string&)>& say,
                                            const std::function<void(double)>& progress) const {
#ifndef BREVANTIS_FULLWAVE
  (void)keys, (void)frequencies, (void)threads, (void)stop, (void)say, (void)progress;
  throw ModelFault("this build has no full-wave verification (Debian packages python3-dolfinx-complex and "
                   "python3-gmsh, or openems)");
#else
  DesignFile f = file_;
  f.has_verify = true;
  f = file_of(keys, f);
  std::optional<VerifySettings> settings;
  fail_on(check_verify(f, settings));
  FullWave out;
  out.mesh = settings->mesh;
  const std::unique_ptr<fullwave::Engine> engine = fullwave::engine_named(settings->engine);
  if (!engine) throw ModelFault("no engine " + settings->engine);
  out.engine = engine->title();
  const double low = d_.fg1, high = d_.fg2;
  if (!(high > low)) throw ModelFault("the full-wave verification needs the coupler's band");
  if (frequencies.empty()) {
    for (int k = 0; k <= kFullWaveGaps; ++k) out.f.push_back(static_cast<float>(low + (high - low) * k / kFullWaveGaps));
  } else {
    // In single precision, as the model's sweep holds them.
    for (const double given : frequencies) {
      const float f = static_cast<float>(given);
      if (!(f >= d_.fg1 && f <= d_.fg2)) {
        throw ModelFault("the full-wave frequency " + shortest(f) + " GHz is not in the band " + shortest(d_.fg1) +
                         " to " + shortest(d_.fg2) + " GHz");
      }
      out.f.push_back(f);
    }
  }
  std::vector<fullwave::Hole> holes;
  for (const WallHole& h : wall_layout(*st_, *dv_).holes) holes.push_back({h.z, h.x, h.diameter});
  auto wall = std::make_unique<DesignState>();
  load_design(case_, *wall);
  const fullwave::EngineRequest request{fullwave::from_inches(case_.a, case_.b, case_.t, holes),
                                       {low, high, out.f}, out.mesh,
                                       fullwave::wall_losses(case_.a, case_.b, wall->blk2.res, wall->blk2.sr, out.f)};
  fullwave::ScratchFolder scratch;
  if (std::string problem = scratch.make("brevantis-fullwave"); !problem.empty()) throw ModelFault(problem);
  const int32_t cores = threads > 0 ? threads : machine_cores();
  fullwave::EngineSettings engines =
      fullwave::installed_engines(std::max(1, cores / settings->processes), settings->processes);
  engines.stop = [&stop] { return stop.load(); };
  engines.say = say;
  const fullwave::EnginePlan plan = engine->plan(request, engines);
  say("Full-wave verification (" + engine->title() + "), mesh " + out.mesh + ": " + plan.text + ", about " +
      time_text(plan.seconds) + " on " + std::to_string(engines.threads) +
      (engines.threads == 1 ? " thread" : " threads") +
      (engines.processes > 1 ? " in each of " + std::to_string(engines.processes) + " processes" : ""));
  fullwave::EngineAnswer answer;
  const std::string problem = engine->run(request, engines, scratch.path(),
                                          [&](double s) { progress(plan.seconds > 0 ? s / plan.seconds : 0); }, answer);
  if (stop.load()) return out;
  fail_on(problem);
  fail_on(fullwave::unphysical_estimate(answer.estimate, out.f));
  out.estimate = answer.estimate;
  out.runs = answer.runs;
  return out;
#endif
}

CouplerModel::Trials CouplerModel::tolerance(const DesignKeys& keys, int32_t jobs,
                                             const std::atomic<bool>& stop) const {
  DesignFile f = file_;
  f.has_tolerance = true;
  f = file_of(keys, f);
  TuningPlan plan;
  fail_on(check_tuning(f, d_, plan));
  Trials out;
  out.tolerances = *plan.tolerance;
  out.design = d_;
  out.file = f;
  tuning::Tolerances tol = out.tolerances;
  tol.stop = &stop;
  out.spread = tuning::tolerance_spread(tuning_coupler(), plan.band, tol, jobs);
  return out;
}

tuning::YieldEstimate yield_of(const CouplerModel::Trials& trials, const DesignKeys& keys) {
  DesignFile f = trials.file;
  f.has_requirements = true;
  f = file_of(keys, f);
  TuningPlan plan;
  fail_on(check_tuning(f, trials.design, plan));
  if (plan.requirements->coupling_limit && trials.design.coup == 0.0f) {
    throw ModelFault("a coupling limit needs the coupling the coupler is meant to have: give coupling_db when it is made");
  }
  return tuning::yield_of(trials.spread.trial_metrics, *plan.requirements);
}

}  // namespace brevantis::python
