#include "coupler/tuning_plan.hpp"

#include <algorithm>
#include <cmath>

#include "analysis/rwgcfr.hpp"
#include "coupler/design_checker.hpp"
#include "coupler/length_text.hpp"
#include "text/number_text.hpp"

namespace brevantis {

namespace {

// The band in 85 frequencies unless a step is given (0.05 GHz over WR-90's
// 8.2 to 12.4 GHz), or in more when the apertures need more.
constexpr float kBandIntervals = 84.0f;
constexpr int32_t kMostBandFrequencies = 2001;
constexpr double kLargestTolerance = 0.1;  // inches: beyond it the holes are not machined but guessed
constexpr int64_t kMostTrials = 100000;
// Frequencies judged per aperture, and in all at least.
constexpr int32_t kFrequenciesPerAperture = 4;
constexpr int32_t kFewestFrequencies = 21;
// Full-wave evaluations of the space mapping at the most: each is minutes.
constexpr int64_t kMostFullwaveRuns = 50;

int32_t fewest_band_frequencies(int32_t apertures) {
  return std::max(kFewestFrequencies, kFrequenciesPerAperture * apertures);
}

bool check_fullwave(const DesignFile& f, Checker& c, TuningPlan& out) {
  const bool on = f.tune_fullwave.value.value_or(false);
  if (!on) {
    if (f.fullwave_budget.given()) {
      return c.fault("tune.fullwave_budget", f.fullwave_budget.place, "needs fullwave = true in [tune]");
    }
    if (f.fullwave_mesh.given()) {
      return c.fault("tune.fullwave_mesh", f.fullwave_mesh.place, "needs fullwave = true in [tune]");
    }
    if (f.fullwave_engine.given()) {
      return c.fault("tune.fullwave_engine", f.fullwave_engine.place, "needs fullwave = true in [tune]");
    }
    if (f.fullwave_check.given()) {
      return c.fault("tune.fullwave_check", f.fullwave_check.place, "needs fullwave = true in [tune]");
    }
    return true;
  }
  FullwaveTuning w;
  if (f.fullwave_budget.given()) {
    const int64_t n = *f.fullwave_budget.value;
    if (n < 1 || n > kMostFullwaveRuns) {
      return c.fault("tune.fullwave_budget", f.fullwave_budget.place,
                     "must be from 1 to " + std::to_string(kMostFullwaveRuns) + " full-wave runs");
    }
    w.budget = static_cast<int32_t>(n);
  }
  if (f.fullwave_engine.given()) {
    const std::vector<std::string_view> engines{"fem", "openems"};
    const std::optional<std::size_t> engine = c.word("tune.fullwave_engine", f.fullwave_engine, engines);
    if (!engine) return false;
    w.engine = std::string(engines[*engine]);
  }
  w.check = w.engine == "fem" ? "converged" : "none";
  if (f.fullwave_check.given()) {
    const std::vector<std::string_view> openems{"none", "coarse", "fine", "xfine", "xxfine", "converged"};
    const std::vector<std::string_view> fem{"none", "coarse", "fine", "xfine", "converged"};
    const std::vector<std::string_view>& words = w.engine == "fem" ? fem : openems;
    const std::optional<std::size_t> check = c.word("tune.fullwave_check", f.fullwave_check, words);
    if (!check) return false;
    w.check = std::string(words[*check]);
  }
  if (f.fullwave_mesh.given()) {
    const std::vector<std::string_view> openems{"coarse", "fine", "xfine", "xxfine"};
    const std::vector<std::string_view> fem{"coarse", "fine", "xfine"};
    const std::vector<std::string_view>& words = w.engine == "fem" ? fem : openems;
    const std::optional<std::size_t> mesh = c.word("tune.fullwave_mesh", f.fullwave_mesh, words);
    if (!mesh) return false;
    w.mesh = std::string(words[*mesh]);
  }
  out.fullwave = w;
  return true;
}

bool check_tune(const DesignFile& f, Checker& c, const Design& d, TuningPlan& out) {
  const float intervals = std::max(kBandIntervals, static_cast<float>(fewest_band_frequencies(d.ntotal) - 1));
  out.band = {d.fg1, d.fg2, (d.fg2 - d.fg1) / intervals};
  if (f.tune_step.given()) {
    const std::optional<float> step = c.positive("tune.step", f.tune_step);
    if (!step) return false;
    out.band.fstep = *step;
    // Counted before any frequency is formed: a count past 32 bits comes
    // back as 0.
    const int32_t count = sweep_count(out.band.fstart, out.band.fstop, out.band.fstep);
    if (count < 1 || count > kMostBandFrequencies) {
      return c.fault("tune.step", f.tune_step.place,
                     "gives more than " + std::to_string(kMostBandFrequencies) + " frequencies over the band " +
                         fixed(d.fg1, 4) + " to " + fixed(d.fg2, 4) + " GHz");
    }
    // The tuning moves the holes to suit the frequencies it judges; between
    // frequencies too far apart the directivity's ripple (about one null per
    // aperture over the band) goes unseen, and the tuned coupler can be
    // worse there than the one synthesised.
    const int32_t fewest = fewest_band_frequencies(d.ntotal);
    if (count < fewest) {
      return c.fault("tune.step", f.tune_step.place,
                     "judges the band " + fixed(d.fg1, 4) + " to " + fixed(d.fg2, 4) + " GHz at only " +
                         std::to_string(count) + " frequencies, too few for " + std::to_string(d.ntotal) +
                         " apertures (at least " + std::to_string(fewest) + ": a step of at most " +
                         fixed(std::floor((d.fg2 - d.fg1) / static_cast<float>(fewest - 1) * 1e4f) / 1e4f, 4) + " GHz)");
    }
  }
  if (!f.has_tune) return true;

  tuning::TuneSettings t;
  t.target_coupling = d.coup;
  if (f.objective.given()) {
    const std::optional<std::size_t> objective = c.word("tune.objective", f.objective, {"directivity", "flatness"});
    if (!objective) return false;
    t.objective = *objective == 0 ? tuning::TuneObjective::directivity : tuning::TuneObjective::flatness;
  }
  if (f.coupling_tolerance_db.given()) {
    const std::optional<float> v = c.positive("tune.coupling_tolerance_db", f.coupling_tolerance_db);
    if (!v) return false;
    t.coupling_tolerance = *v;
  }
  if (f.tune_min_directivity_db.given()) {
    if (t.objective != tuning::TuneObjective::flatness) {
      return c.fault("tune.min_directivity_db", f.tune_min_directivity_db.place,
                     "is the flatness tuning's floor: the objective must be \"flatness\" (the directivity "
                     "tuning raises the directivity as high as it goes)");
    }
    const std::optional<float> v = c.positive("tune.min_directivity_db", f.tune_min_directivity_db);
    if (!v) return false;
    t.min_directivity = *v;
  }
  t.free.diameters = !f.freeze_diameters.value.value_or(false);
  t.free.edge = !f.freeze_edge_distance.value.value_or(false);
  t.free.spacing = !f.freeze_spacing.value.value_or(false);
  if (!t.free.diameters && !t.free.edge && !t.free.spacing) {
    return c.fault("tune.freeze_spacing", f.freeze_spacing.place,
                   "every quantity is frozen: the tuning has nothing to move");
  }
  if (f.min_diameter.given()) {
    const std::optional<float> v = c.positive("tune.min_diameter", f.min_diameter);
    if (!v) return false;
    t.limits.min_diameter = *v;
  }
  if (f.min_web.given()) {
    const std::optional<float> v = c.not_negative("tune.min_web", f.min_web);
    if (!v) return false;
    t.limits.min_web = *v;
  }
  // Limits no hole in the guide can meet leave the tuning nothing to move.
  const bool pair = d.pair == 2.0f;
  const double largest = tuning::largest_diameter(d.a, pair, t.limits.min_web);
  const std::string walls = pair ? " to the side walls and between the two holes of a pair" : " to the side wall";
  if (largest <= 0 && f.min_web.given()) {
    return c.fault("tune.min_web", f.min_web.place,
                   "leaves no room for a hole in a guide " + shortest(d.a) + " in wide with that metal" + walls);
  }
  if (t.limits.min_diameter > largest && f.min_diameter.given()) {
    return c.fault("tune.min_diameter", f.min_diameter.place,
                   "no hole in this guide can be that large: at most " + fixed(static_cast<float>(largest), 4) +
                       " in across, " + (largest == 0.5 * d.a ? std::string("half the guide's width") :
                                         "with " + shortest(static_cast<float>(t.limits.min_web)) + " in of metal" + walls));
  }
  out.robust = f.robust.value.value_or(false);
  if (out.robust && !f.has_tolerance) {
    return c.fault("tune.robust", f.robust.place, "needs a [tolerance] section: its trials give the percentile");
  }
  if (out.robust && t.objective != tuning::TuneObjective::directivity) {
    return c.fault("tune.robust", f.robust.place,
                   "robust tuning raises the 5th-percentile directivity: the objective must be \"directivity\"");
  }
  out.tune = t;
  return check_fullwave(f, c, out);
}

std::optional<double> tolerance_of(Checker& c, std::string_view key, const Given<double>& g, bool millimetres) {
  if (!g.given()) return 0.0;
  const std::optional<float> v = c.not_negative(key, g);
  if (!v) return std::nullopt;
  if (*v > kLargestTolerance) {
    c.fault(key, g.place, "must be at most " + length_words(kLargestTolerance, millimetres));
    return std::nullopt;
  }
  return *v;
}

bool check_tolerance(const DesignFile& f, Checker& c, TuningPlan& out) {
  if (!f.has_tolerance) return true;
  tuning::Tolerances t;
  const bool mm = f.millimetres;
  const auto diameter = tolerance_of(c, "tolerance.diameter", f.tolerance_diameter, mm);
  const auto edge = tolerance_of(c, "tolerance.edge_distance", f.tolerance_edge_distance, mm);
  const auto spacing = tolerance_of(c, "tolerance.spacing", f.tolerance_spacing, mm);
  const auto wall = tolerance_of(c, "tolerance.wall", f.tolerance_wall, mm);
  if (!diameter || !edge || !spacing || !wall) return false;
  t.diameter = *diameter;
  t.edge = *edge;
  t.spacing = *spacing;
  t.wall = *wall;
  if (f.distribution.given()) {
    const std::optional<std::size_t> w = c.word("tolerance.distribution", f.distribution, {"uniform", "normal"});
    if (!w) return false;
    t.spread = *w == 0 ? tuning::Spread::uniform : tuning::Spread::normal;
  }
  if (f.trials.given()) {
    if (*f.trials.value < 1 || *f.trials.value > kMostTrials) {
      return c.fault("tolerance.trials", f.trials.place, "must be from 1 to " + std::to_string(kMostTrials));
    }
    t.trials = static_cast<int32_t>(*f.trials.value);
  }
  if (f.seed.given()) {
    if (*f.seed.value < 0) return c.fault("tolerance.seed", f.seed.place, "must not be negative");
    t.seed = static_cast<uint64_t>(*f.seed.value);
  }
  out.tolerance = t;
  return true;
}

bool check_requirements(const DesignFile& f, Checker& c, const Design& d, TuningPlan& out) {
  if (!f.has_requirements) return true;
  if (!f.has_tolerance) {
    return c.fault("[requirements]", f.requirements, "needs a [tolerance] section: the yield is counted over its trials");
  }
  tuning::Requirements r;
  if (f.coupling_limit_db.given()) {
    const std::optional<float> v = c.positive("requirements.coupling_limit_db", f.coupling_limit_db);
    if (!v) return false;
    r.coupling = d.coup;
    r.coupling_limit = *v;
  }
  if (f.min_directivity_db.given()) {
    const std::optional<float> v = c.real("requirements.min_directivity_db", f.min_directivity_db);
    if (!v) return false;
    r.min_directivity = *v;
  }
  if (f.max_vswr.given()) {
    const std::optional<float> v = c.real("requirements.max_vswr", f.max_vswr);
    if (!v) return false;
    if (!(*v >= 1.0f)) return c.fault("requirements.max_vswr", f.max_vswr.place, "must be at least 1");
    r.max_vswr = *v;
  }
  if (!r.coupling_limit && !r.min_directivity && !r.max_vswr) {
    return c.fault("[requirements]", f.requirements,
                   "names no requirement (coupling_limit_db, min_directivity_db or max_vswr)");
  }
  out.requirements = r;
  return true;
}

}  // namespace

std::string check_tuning(const DesignFile& f, const Design& d, TuningPlan& out) {
  out = TuningPlan{};
  out.model = d.model;
  std::vector<std::string> no_cautions;
  Checker c(f, no_cautions);
  const bool ok = check_tune(f, c, d, out) && check_tolerance(f, c, out) && check_requirements(f, c, d, out);
  if (!ok && !c.failed()) return f.name + ": the tuning cannot be settled";
  return c.problem();
}

}  // namespace brevantis
