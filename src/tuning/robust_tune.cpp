#include "tuning/robust_tune.hpp"

#include <nlopt.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace brevantis::tuning {

namespace {

constexpr double kUnit = 0.01;          // the optimiser's variables in hundredths of an inch
constexpr double kFirstStep = 0.3;      // three thousandths of an inch
constexpr double kCouplingRoom = 0.005;  // dB kept inside the coupling tolerance
constexpr double kWebRoom = 1e-6;       // inches kept inside each web

class RobustTuning {
 public:
  RobustTuning(const Coupler& tuned, const Band& band, const TuneSettings& s, const Tolerances& tol,
               const RobustSettings& r)
      : settings_(s), tol_(tol), robust_(r), tuned_(tuned), vars_(tuned, s.free), f_(band.frequencies()) {
    // A stop asked of the tuning stops its trials too, between two of them.
    if (tol_.stop == nullptr) tol_.stop = s.stop;
    for (const BuildRule& rule : build_rules(tuned, s.limits)) {
      bool free = false;
      for (int32_t t = 0; t < rule.term_count; ++t) {
        free = free || vars_.index_of(rule.terms[static_cast<std::size_t>(t)].quantity,
                                      rule.terms[static_cast<std::size_t>(t)].hole) >= 0;
      }
      if (free) rules_.push_back(rule);
    }
  }

  // The 5th percentile of the worst directivity over the common trials.
  float p5_at(const Coupler& c) {
    const int32_t trials = robust_.trials > 0 ? robust_.trials : tol_.trials;
    run_trials(c, f_, tol_, trials, settings_.threads, trial_metrics_, nullptr);
    std::vector<float> worst;
    for (const BandMetrics& m : trial_metrics_) worst.push_back(m.worst_directivity);
    return percentiles_of(std::move(worst)).p5;
  }

  Coupler at(const double* x) const {
    std::vector<double> v(static_cast<std::size_t>(vars_.size()));
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = x[i] * kUnit;
    Coupler c = tuned_;
    vars_.apply(v, c);
    return c;
  }

  double objective(const double* x) {
    if (stop_asked(settings_.stop)) throw nlopt::forced_stop();
    const Coupler c = at(x);
    const float p5 = p5_at(c);
    if (stop_asked(settings_.stop)) throw nlopt::forced_stop();  // trials cut short give no percentile
    ++steps_;
    if (robust_.progress) robust_.progress(steps_);
    std::vector<BandPoint> points;
    Coupler scratch = c;
    analyse_band(scratch, f_, points);
    const BandMetrics m = summarise_band(points);
    if (meets_constraints(c, m, settings_) && (!best_ || p5 > best_p5_)) {
      best_ = c;
      best_p5_ = p5;
    }
    return -p5;
  }

  // The nominal mean coupling within its tolerance, less some room.
  void coupling_rows(double* result, const double* x) const {
    Coupler c = at(x);
    std::vector<BandPoint> points;
    analyse_band(c, f_, points);
    double mean = 0;
    for (const BandPoint& p : points) mean += p.coupling_db;
    mean /= static_cast<double>(points.size());
    const double room = settings_.coupling_tolerance - kCouplingRoom;
    result[0] = mean - settings_.target_coupling - room;
    result[1] = settings_.target_coupling - mean - room;
  }

  void build_rows(double* result, const double* x) const {
    const Coupler c = at(x);
    for (std::size_t i = 0; i < rules_.size(); ++i) result[i] = kWebRoom - margin(rules_[i], c);
  }

  std::optional<Coupler> run(float start_p5) {
    best_ = tuned_;
    best_p5_ = start_p5;
    const std::size_t n = static_cast<std::size_t>(vars_.size());
    if (n == 0) return best_;
    std::vector<double> x = vars_.values_of(tuned_);
    for (double& xi : x) xi /= kUnit;
    nlopt::opt opt(nlopt::LN_COBYLA, static_cast<unsigned>(n));
    opt.set_min_objective(
        [](unsigned, const double* x, double*, void* data) { return static_cast<RobustTuning*>(data)->objective(x); },
        this);
    opt.add_inequality_mconstraint(
        [](unsigned, double* result, unsigned, const double* x, double*, void* data) {
          static_cast<RobustTuning*>(data)->coupling_rows(result, x);
        },
        this, std::vector<double>(2, 0.0));
    if (!rules_.empty()) {
      opt.add_inequality_mconstraint(
          [](unsigned, double* result, unsigned, const double* x, double*, void* data) {
            static_cast<RobustTuning*>(data)->build_rows(result, x);
          },
          this, std::vector<double>(rules_.size(), 0.0));
    }
    opt.set_initial_step(kFirstStep);
    opt.set_xtol_abs(1e-4);  // a millionth of an inch
    opt.set_maxeval(robust_.max_steps);
    double f = 0;
    try {
      opt.optimize(x, f);
    } catch (const std::exception&) {
      // The best point visited stands.
    }
    return best_;
  }

  int32_t steps() const { return steps_; }

 private:
  TuneSettings settings_;
  Tolerances tol_;
  RobustSettings robust_;
  Coupler tuned_;
  TuningVariables vars_;
  std::vector<float> f_;
  std::vector<BuildRule> rules_;
  std::vector<BandMetrics> trial_metrics_;
  std::optional<Coupler> best_;
  float best_p5_ = 0;
  int32_t steps_ = 0;
};

float full_p5(const Coupler& c, const Band& band, const Tolerances& tol, int32_t threads) {
  std::vector<BandMetrics> metrics;
  run_trials(c, band.frequencies(), tol, tol.trials, threads, metrics, nullptr);
  std::vector<float> worst;
  for (const BandMetrics& m : metrics) worst.push_back(m.worst_directivity);
  return worst.empty() ? 0.0f : percentiles_of(std::move(worst)).p5;
}

}  // namespace

RobustResult robust_tune(const Coupler& start, const Band& band, const TuneSettings& settings,
                         const Tolerances& tol, const RobustSettings& robust) {
  RobustResult out;
  TuneSettings nominal = settings;
  nominal.objective = TuneObjective::directivity;
  out.nominal = tune(start, band, nominal);
  nominal.progress = {};

  RobustTuning r(out.nominal.coupler, band, nominal, tol, robust);
  const std::optional<Coupler> best = r.run(r.p5_at(out.nominal.coupler));
  out.steps = r.steps();
  if (stop_asked(settings.stop)) {  // to be discarded: no trials or analysis more
    out.coupler = out.nominal.coupler;
    return out;
  }

  out.nominal_p5 = full_p5(out.nominal.coupler, band, tol, settings.threads);
  const float robust_p5 = best ? full_p5(*best, band, tol, settings.threads) : out.nominal_p5;
  out.robust_kept = best && robust_p5 > out.nominal_p5;
  out.coupler = out.robust_kept ? *best : out.nominal.coupler;
  out.p5 = out.robust_kept ? robust_p5 : out.nominal_p5;

  Coupler c = out.coupler;
  std::vector<BandPoint> points;
  analyse_band(c, band.frequencies(), points);
  out.metrics = summarise_band(points);
  out.meets_constraints = meets_constraints(out.coupler, out.metrics, settings);
  return out;
}

}  // namespace brevantis::tuning
