#include "tuning/tune.hpp"

#include <nlopt.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

#include "tuning/band_gradient.hpp"

namespace brevantis::tuning {

namespace {

// The optimiser works in hundredths of an inch, so that every variable is of
// order 1 to 50 and the ratio bound (times 1000) of order 1 to 10.
constexpr double kUnit = 0.01;
constexpr double kRatioScale = 1000.0;
// Room kept inside each hard limit, so that rounding the result to single
// precision cannot break it: webs in inches, the mean coupling in dB, and the
// directivity bound of the flatness tuning as a share of the ratio.
constexpr double kWebRoom = 1e-6;
constexpr double kCouplingRoom = 0.005;
constexpr double kRatioRoom = 1e-3;

class Tuning {
 public:
  Tuning(const Coupler& start, const Band& band, const TuneSettings& s)
      : settings_(s),
        start_(start),
        vars_(start, s.free),
        gradient_(start, vars_, band, s.threads),
        rules_(build_rules(start, s.limits)),
        n_(static_cast<std::size_t>(vars_.size())),
        k_(gradient_.frequency_count()) {
    gradient_.stop_with(s.stop);
  }

  TuneResult run();
  bool stopped() const { return stop_asked(settings_.stop); }
  // The optimiser's callbacks.
  double objective(const double* x, double* grad) const;
  void band_rows(double* result, const double* x, double* grad);
  void build_rows(double* result, const double* x, double* grad) const;

 private:
  std::size_t extras() const { return settings_.objective == TuneObjective::directivity ? 1 : 2; }
  std::vector<double> design_of(const double* x) const {
    std::vector<double> v(n_);
    for (std::size_t i = 0; i < n_; ++i) v[i] = x[i] * kUnit;
    return v;
  }
  const BandSample& sample_at(const double* x, bool slopes);
  // The band figures the tuning judges: the model's, corrected when asked.
  bool corrected() const { return !settings_.correction.coupling.empty(); }
  double ratio_scale(std::size_t k) const { return std::pow(10.0, -settings_.correction.directivity[k] / 20.0); }
  void correct(std::vector<BandPoint>& points) const;
  BandMetrics judged(Coupler c) const;
  void consider(const std::vector<double>& v, const BandSample& s);
  double mean_coupling(const BandSample& s, double* slope) const;
  std::vector<const BuildRule*> movable_rules() const;

  TuneSettings settings_;
  Coupler start_;
  TuningVariables vars_;
  BandGradient gradient_;
  std::vector<BuildRule> rules_;
  std::size_t n_, k_;
  std::vector<const BuildRule*> movable_;
  double floor_ratio_ = 0;         // the flatness tuning's bound on the worst ratio
  float floor_directivity_ = 0;    // and on the worst directivity
  BandSample sample_;
  std::vector<double> sampled_at_;
  bool sampled_slopes_ = false;
  std::optional<std::vector<double>> best_;
  float best_score_ = 0;
  int32_t steps_ = 0;
};

const BandSample& Tuning::sample_at(const double* x, bool slopes) {
  const std::vector<double> v = design_of(x);
  if (v != sampled_at_ || (slopes && !sampled_slopes_)) {
    gradient_.sample(v, slopes, sample_);
    if (corrected()) {
      correct(sample_.points);
      sample_.metrics = summarise_band(sample_.points);
      // The ratio's slopes scale with it.
      if (slopes) {
        for (std::size_t k = 0; k < k_; ++k) {
          const double scale = ratio_scale(k);
          for (std::size_t i = 0; i < n_; ++i) sample_.ratio_slope[k * n_ + i] *= scale;
        }
      }
    }
    sampled_at_ = v;
    sampled_slopes_ = slopes;
    ++steps_;
    consider(v, sample_);
    if (settings_.progress) settings_.progress(steps_);
  }
  return sample_;
}

void Tuning::correct(std::vector<BandPoint>& points) const {
  if (!corrected()) return;
  const TuneSettings::Correction& c = settings_.correction;
  for (std::size_t k = 0; k < points.size(); ++k) {
    points[k].coupling_db += c.coupling[k];
    points[k].coupling += static_cast<float>(c.coupling[k]);
    points[k].directivity += static_cast<float>(c.directivity[k]);
    points[k].ratio *= ratio_scale(k);
  }
}

BandMetrics Tuning::judged(Coupler c) const {
  std::vector<BandPoint> points;
  analyse_band(c, gradient_.frequencies(), points);
  correct(points);
  return summarise_band(points);
}

// Keeps the best point that meets every constraint, judged on the values the
// analysis table shows.
void Tuning::consider(const std::vector<double>& v, const BandSample& s) {
  const Coupler c = gradient_.coupler_at(v);
  if (!meets_constraints(c, s.metrics, settings_)) return;
  float score = s.metrics.worst_directivity;
  if (settings_.objective == TuneObjective::flatness) {
    if (s.metrics.worst_directivity < floor_directivity_) return;
    score = -s.metrics.flatness;
  }
  if (!best_ || score > best_score_) {
    best_ = v;
    best_score_ = score;
  }
}

double Tuning::mean_coupling(const BandSample& s, double* slope) const {
  double mean = 0;
  for (const BandPoint& p : s.points) mean += p.coupling_db;
  mean /= static_cast<double>(k_);
  if (slope != nullptr) {
    for (std::size_t i = 0; i < n_; ++i) {
      double sum = 0;
      for (std::size_t k = 0; k < k_; ++k) sum += s.coupling_slope[k * n_ + i];
      slope[i] = sum / static_cast<double>(k_) * kUnit;
    }
  }
  return mean;
}

double Tuning::objective(const double* x, double* grad) const {
  const std::size_t dim = n_ + extras();
  if (grad != nullptr) std::fill(grad, grad + dim, 0.0);
  if (settings_.objective == TuneObjective::directivity) {
    if (grad != nullptr) grad[n_] = 1.0;
    return x[n_];  // the bound on the ratio
  }
  if (grad != nullptr) {
    grad[n_] = 1.0;
    grad[n_ + 1] = -1.0;
  }
  return x[n_] - x[n_ + 1];  // most minus least coupling
}

// Rows, each <= 0 when met:
//   directivity: 1000 ratio_k - z at every frequency;
//   flatness:    C_k - u, l - C_k and 1000 (ratio_k - the floor's ratio);
// then the mean coupling above and below its tolerance.
void Tuning::band_rows(double* result, const double* x, double* grad) {
  const BandSample& s = sample_at(x, grad != nullptr);
  const std::size_t dim = n_ + extras();
  std::size_t row = 0;
  // A row: its value, its slopes (the frequency k's, times sign) and the
  // coefficient of the bound variable in column `extra` (dim: none).
  auto put = [&](double value, const std::vector<double>* slope, std::size_t k, double sign, std::size_t extra,
                 double extra_sign) {
    result[row] = value;
    if (grad != nullptr) {
      double* g = grad + row * dim;
      std::fill(g, g + dim, 0.0);
      if (slope != nullptr) {
        for (std::size_t i = 0; i < n_; ++i) g[i] = sign * (*slope)[k * n_ + i] * kUnit;
      }
      if (extra < dim) g[extra] = extra_sign;
    }
    ++row;
  };
  if (settings_.objective == TuneObjective::directivity) {
    for (std::size_t k = 0; k < k_; ++k) {
      put(kRatioScale * s.points[k].ratio - x[n_], &s.ratio_slope, k, kRatioScale, n_, -1.0);
    }
  } else {
    const double bound = kRatioScale * floor_ratio_ * (1.0 - kRatioRoom);
    for (std::size_t k = 0; k < k_; ++k) {
      put(s.points[k].coupling_db - x[n_], &s.coupling_slope, k, 1.0, n_, -1.0);
      put(x[n_ + 1] - s.points[k].coupling_db, &s.coupling_slope, k, -1.0, n_ + 1, 1.0);
      put(kRatioScale * s.points[k].ratio - bound, &s.ratio_slope, k, kRatioScale, dim, 0.0);
    }
  }
  std::vector<double> slope(n_, 0.0);
  const double mean = mean_coupling(s, grad != nullptr ? slope.data() : nullptr);
  const double room = settings_.coupling_tolerance - kCouplingRoom;
  const double target = settings_.target_coupling;
  for (double sign : {1.0, -1.0}) {
    result[row] = sign * (mean - target) - room;
    if (grad != nullptr) {
      double* g = grad + row * dim;
      std::fill(g, g + dim, 0.0);
      for (std::size_t i = 0; i < n_; ++i) g[i] = sign * slope[i];
    }
    ++row;
  }
}

// Rules whose margin some free variable moves; the others stay as they are.
std::vector<const BuildRule*> Tuning::movable_rules() const {
  std::vector<const BuildRule*> out;
  for (const BuildRule& r : rules_) {
    bool free = false;
    for (int32_t t = 0; t < r.term_count; ++t) {
      const Term& term = r.terms[static_cast<std::size_t>(t)];
      free = free || vars_.index_of(term.quantity, term.hole) >= 0;
    }
    if (free) out.push_back(&r);
  }
  return out;
}

// Linear rows: room minus margin, <= 0 when the rule holds with room to spare.
void Tuning::build_rows(double* result, const double* x, double* grad) const {
  const std::size_t dim = n_ + extras();
  const Coupler c = gradient_.coupler_at(design_of(x));
  for (std::size_t row = 0; row < movable_.size(); ++row) {
    const BuildRule& r = *movable_[row];
    double m = r.constant;
    if (grad != nullptr) std::fill(grad + row * dim, grad + (row + 1) * dim, 0.0);
    for (int32_t t = 0; t < r.term_count; ++t) {
      const Term& term = r.terms[static_cast<std::size_t>(t)];
      const int32_t i = vars_.index_of(term.quantity, term.hole);
      // Free quantities count at full double precision, so the rows are
      // exactly linear for the optimiser.
      m += term.coefficient * (i >= 0 ? x[i] * kUnit : quantity_of(c, term.quantity, term.hole));
      if (grad != nullptr && i >= 0) grad[row * dim + static_cast<std::size_t>(i)] -= term.coefficient * kUnit;
    }
    result[row] = kWebRoom - m;
  }
}

double objective_call(unsigned, const double* x, double* grad, void* data) {
  return static_cast<const Tuning*>(data)->objective(x, grad);
}
void band_call(unsigned, double* result, unsigned, const double* x, double* grad, void* data) {
  Tuning* t = static_cast<Tuning*>(data);
  if (t->stopped()) throw nlopt::forced_stop();
  t->band_rows(result, x, grad);
}
void build_call(unsigned, double* result, unsigned, const double* x, double* grad, void* data) {
  static_cast<const Tuning*>(data)->build_rows(result, x, grad);
}

TuneResult Tuning::run() {
  TuneResult out;
  out.before = judged(start_);
  floor_ratio_ = out.before.worst_ratio;
  floor_directivity_ = out.before.worst_directivity;
  if (settings_.min_directivity) {
    floor_directivity_ = *settings_.min_directivity;
    floor_ratio_ = std::pow(10.0, -static_cast<double>(floor_directivity_) / 20.0);
  }
  movable_ = movable_rules();

  // Bounds: a diameter from the shop's least to half the guide width, the
  // edge distance within the half width, the spacing within half and twice
  // its start.
  const float a = start_.st.blk3.a;
  std::vector<double> lower(n_ + extras(), -HUGE_VAL), upper(n_ + extras(), HUGE_VAL);
  for (int32_t k = 1; k <= start_.st.blk3.ntotal; ++k) {
    const int32_t d = vars_.index_of(Quantity::diameter, k);
    if (d >= 0) {
      lower[static_cast<std::size_t>(d)] = settings_.limits.min_diameter / kUnit;
      upper[static_cast<std::size_t>(d)] = 0.5 * a / kUnit;
    }
  }
  if (const int32_t e = vars_.index_of(Quantity::edge, 1); e >= 0) {
    lower[static_cast<std::size_t>(e)] = 0.0;
    upper[static_cast<std::size_t>(e)] = 0.5 * a / kUnit;
  }
  if (const int32_t s = vars_.index_of(Quantity::spacing, 1); s >= 0) {
    lower[static_cast<std::size_t>(s)] = 0.5 * start_.al(1) / kUnit;
    upper[static_cast<std::size_t>(s)] = 2.0 * start_.al(1) / kUnit;
  }

  std::vector<double> x(n_ + extras(), 0.0);
  const std::vector<double> v0 = vars_.values_of(start_);
  for (std::size_t i = 0; i < n_; ++i) x[i] = std::clamp(v0[i] / kUnit, lower[i], upper[i]);
  const BandSample& s0 = sample_at(x.data(), false);
  if (settings_.objective == TuneObjective::directivity) {
    lower[n_] = 0.0;
    x[n_] = kRatioScale * s0.metrics.worst_ratio;
  } else {
    double most = s0.points.front().coupling_db, least = most;
    for (const BandPoint& p : s0.points) {
      most = std::max(most, p.coupling_db);
      least = std::min(least, p.coupling_db);
    }
    x[n_] = most;
    x[n_ + 1] = least;
  }

  if (n_ > 0) {
    nlopt::opt opt(nlopt::LD_SLSQP, static_cast<unsigned>(x.size()));
    opt.set_lower_bounds(lower);
    opt.set_upper_bounds(upper);
    opt.set_min_objective(objective_call, this);
    const std::size_t band_count = settings_.objective == TuneObjective::directivity ? k_ + 2 : 3 * k_ + 2;
    opt.add_inequality_mconstraint(band_call, this, std::vector<double>(band_count, 1e-9));
    if (!movable_.empty()) opt.add_inequality_mconstraint(build_call, this, std::vector<double>(movable_.size(), 1e-9));
    opt.set_maxeval(settings_.max_steps);
    opt.set_ftol_rel(1e-7);
    opt.set_xtol_rel(1e-7);
    double f = 0;
    try {
      opt.optimize(x, f);
    } catch (const std::exception&) {
      // A stop for rounding or a failed step leaves the best point visited.
    }
  }

  out.coupler = best_ ? gradient_.coupler_at(*best_) : gradient_.coupler_at(design_of(x.data()));
  out.steps = steps_;
  out.analyses = gradient_.analyses();
  if (stopped()) return out;  // to be discarded: no analysis more
  out.after = judged(out.coupler);
  out.meets_constraints = meets_constraints(out.coupler, out.after, settings_);
  return out;
}

}  // namespace

bool meets_constraints(const Coupler& c, const BandMetrics& m, const TuneSettings& settings) {
  return std::fabs(m.mean_coupling - settings.target_coupling) <= settings.coupling_tolerance &&
         shortfalls(c, settings.limits).empty();
}

TuneResult tune(const Coupler& start, const Band& band, const TuneSettings& settings) {
  const TuneSettings::Correction& c = settings.correction;
  const std::size_t count = band.frequencies().size();
  if ((!c.coupling.empty() || !c.directivity.empty()) && (c.coupling.size() != count || c.directivity.size() != count)) {
    throw std::invalid_argument("the model's correction needs a coupling and a directivity at each band frequency");
  }
  Tuning t(start, band, settings);
  return t.run();
}

}  // namespace brevantis::tuning
