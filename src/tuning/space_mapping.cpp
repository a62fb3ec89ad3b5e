#include "tuning/space_mapping.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace brevantis::tuning {

namespace {

// The isolated amplitude is about a hundredth of the coupled one at 40 dB
// directivity: weighted so that its errors count as much as the coupling's.
constexpr double kIsolatedWeight = 10.0;
// The extraction's iterations at the most, the difference step of its slopes
// and the move (inches) below which it has settled.
constexpr int32_t kExtractionIterations = 100;
constexpr double kSlopeStep = 1e-5;
constexpr double kExtractionStep = 1e-7;
// A step that breaks a shop rule is halved this many times at the most.
constexpr int32_t kBuildableTries = 12;
// A step slid along the rules it breaks: rounds at the most, and the margin
// (inches) it keeps from each, above the rounding of the coupler's lengths
// to single precision.
constexpr int32_t kSlideRounds = 8;
constexpr double kRuleRoom = 1e-6;

double largest_entry(const std::vector<double>& v) {
  double m = 0;
  for (double x : v) m = std::max(m, std::fabs(x));
  return m;
}

std::vector<double> difference(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> d(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) d[i] = a[i] - b[i];
  return d;
}

Coupler coupler_at(const Coupler& base, const TuningVariables& vars, const std::vector<double>& x) {
  Coupler c = base;
  vars.apply(x, c);
  return c;
}

// The step from `from` by h, h halved until the shop can cut the coupler it
// reaches (h left as taken); none when it never can.
std::optional<std::vector<double>> buildable_step(const Coupler& base, const TuningVariables& vars,
                                                  const std::vector<double>& from, std::vector<double>& h,
                                                  const ShopLimits& limits) {
  for (int32_t tries = 0; tries < kBuildableTries; ++tries) {
    std::vector<double> next = from;
    for (std::size_t i = 0; i < next.size(); ++i) next[i] += h[i];
    if (shortfalls(coupler_at(base, vars, next), limits).empty()) return next;
    for (double& x : h) x *= 0.5;
  }
  return std::nullopt;
}

// Solves B h = r by elimination with partial pivoting, B square and stored
// by rows; none when B is singular.
std::optional<std::vector<double>> solve(std::vector<double> b, std::vector<double> r) {
  const std::size_t n = r.size();
  auto at = [&](std::size_t row, std::size_t col) -> double& { return b[row * n + col]; };
  for (std::size_t col = 0; col < n; ++col) {
    std::size_t pivot = col;
    for (std::size_t row = col + 1; row < n; ++row) {
      if (std::fabs(at(row, col)) > std::fabs(at(pivot, col))) pivot = row;
    }
    if (std::fabs(at(pivot, col)) < 1e-12) return std::nullopt;
    for (std::size_t k = 0; k < n; ++k) std::swap(at(pivot, k), at(col, k));
    std::swap(r[pivot], r[col]);
    for (std::size_t row = col + 1; row < n; ++row) {
      const double m = at(row, col) / at(col, col);
      for (std::size_t k = col; k < n; ++k) at(row, k) -= m * at(col, k);
      r[row] -= m * r[col];
    }
  }
  std::vector<double> h(n);
  for (std::size_t i = n; i-- > 0;) {
    double s = r[i];
    for (std::size_t k = i + 1; k < n; ++k) s -= at(i, k) * h[k];
    h[i] = s / at(i, i);
  }
  return h;
}

// The bounds of the tuning's search (inches): a diameter up to half the
// guide width, the edge distance within the half width, the spacing within
// half and twice the start's.
void search_bounds(const Coupler& c, const TuningVariables& vars, std::vector<double>& lower,
                   std::vector<double>& upper) {
  const std::size_t n = static_cast<std::size_t>(vars.size());
  lower.assign(n, 0.0);
  upper.assign(n, 0.5 * c.st.blk3.a);
  if (const int32_t s = vars.index_of(Quantity::spacing, 1); s >= 0) {
    lower[static_cast<std::size_t>(s)] = 0.5 * c.al(1);
    upper[static_cast<std::size_t>(s)] = 2.0 * c.al(1);
  }
}

// The weighted differences whose root mean square response_distance is,
// before its scaling.
std::vector<double> residuals(const BandResponse& r, const BandResponse& to) {
  std::vector<double> out;
  out.reserve(2 * to.coupled.size());
  for (std::size_t i = 0; i < to.coupled.size(); ++i) {
    out.push_back(r.coupled[i] - to.coupled[i]);
    out.push_back(kIsolatedWeight * (r.isolated[i] - to.isolated[i]));
  }
  return out;
}

double sum_of_squares(const std::vector<double>& v) {
  double s = 0;
  for (double x : v) s += x * x;
  return s;
}

// The step h from x (a buildable design) slid along every shop rule x + h
// breaks: the part of h that crosses the rule's boundary is taken out, so
// that the step keeps what it can of its direction. The model's optimum
// usually sits on a rule (a web at min_web); a step across it, only ever
// halved, would never become buildable.
std::vector<double> slid_along_rules(const Coupler& base, const TuningVariables& vars, const std::vector<double>& x,
                                     std::vector<double> h, const ShopLimits& limits) {
  const std::size_t n = h.size();
  Coupler here = base;
  vars.apply(x, here);
  for (int32_t round = 0; round < kSlideRounds; ++round) {
    Coupler next = base;
    std::vector<double> y = x;
    for (std::size_t i = 0; i < n; ++i) y[i] += h[i];
    vars.apply(y, next);
    const std::vector<Shortfall> broken = shortfalls(next, limits);
    if (broken.empty()) break;
    for (const Shortfall& b : broken) {
      // The rule's margin is linear in the design: its slope g.
      std::vector<double> g(n, 0.0);
      for (int32_t t = 0; t < b.rule.term_count; ++t) {
        const Term& term = b.rule.terms[static_cast<std::size_t>(t)];
        const int32_t i = vars.index_of(term.quantity, term.hole);
        if (i >= 0) g[static_cast<std::size_t>(i)] += term.coefficient;
      }
      double gg = 0, gh = 0;
      for (std::size_t i = 0; i < n; ++i) {
        gg += g[i] * g[i];
        gh += g[i] * h[i];
      }
      const double lack = kRuleRoom - (margin(b.rule, here) + gh);
      if (gg == 0 || lack <= 0) continue;  // frozen, or already slid by another rule
      for (std::size_t i = 0; i < n; ++i) h[i] += lack / gg * g[i];
    }
  }
  return h;
}

// The largest change of the diameters' common scale one surrogate step makes.
constexpr double kLargestScale = 0.1;

using Evaluation = std::function<bool(const std::vector<double>& design, const std::vector<double>& extraction_start)>;

// The surrogate's steps on the coupling, from the best coupler measured
// along the diameters' common scale g (every diameter times 1 + g): the
// fine band's mean coupling taken as the best's own plus the model's change
// (the model corrected to the full-wave result, exact at g = 0), and once
// two full-wave results lie on the line, the line through the two nearest
// the target. Each step is one fine evaluation, marked as the surrogate's;
// false when the fine model stopped.
bool coupling_steps(const Coupler& base, const TuningVariables& vars, const std::vector<float>& f,
                    const SpaceMappingSettings& s, const std::function<int32_t()>& best_of,
                    const Evaluation& evaluate, std::vector<SpaceMappingStep>& steps) {
  std::vector<std::size_t> diameters;
  for (int32_t k = 1; k <= (base.st.blk3.ntotal + 1) / 2; ++k) {
    if (const int32_t i = vars.index_of(Quantity::diameter, k); i >= 0) diameters.push_back(static_cast<std::size_t>(i));
  }
  const int32_t first = best_of();
  if (diameters.empty() || first < 0) return true;
  const SpaceMappingTargets& t = s.targets;
  auto misses = [&](const BandMetrics& m) { return !(std::fabs(m.mean_coupling - t.coupling) <= t.coupling_tolerance); };
  auto scaled = [&](std::vector<double> x, double g) {
    for (std::size_t i : diameters) x[i] *= 1.0 + g;
    return x;
  };
  auto coupler_of = [&](const std::vector<double>& x) { return coupler_at(base, vars, x); };
  const std::vector<double> origin = steps[static_cast<std::size_t>(first)].fine_design;
  const std::vector<double> start = steps[static_cast<std::size_t>(first)].extracted;
  auto model_mean = [&](double g) {
    return static_cast<double>(metrics_of(coarse_response(coupler_of(scaled(origin, g)), f)).mean_coupling);
  };
  std::vector<std::pair<double, double>> line{{0.0, steps[static_cast<std::size_t>(first)].fine.mean_coupling}};
  for (int32_t taken = 0; taken < s.surrogate_budget; ++taken) {
    if (!misses(steps[static_cast<std::size_t>(best_of())].fine)) return true;
    double g = 0;
    if (line.size() >= 2) {
      std::vector<std::pair<double, double>> near = line;
      std::sort(near.begin(), near.end(), [&](const auto& a, const auto& b) {
        return std::fabs(a.second - t.coupling) < std::fabs(b.second - t.coupling);
      });
      const auto [g1, m1] = near[0];
      const auto [g2, m2] = near[1];
      if (m1 == m2) return true;
      g = g1 + (t.coupling - m1) * (g2 - g1) / (m2 - m1);
    } else {
      // Newton on the model's change, from its slope at the best.
      const double m0 = model_mean(0.0), want = t.coupling - line[0].second;
      for (int32_t iteration = 0; iteration < 20; ++iteration) {
        const double h = 1e-4;
        const double here = model_mean(g) - m0 - want;
        const double slope = (model_mean(g + h) - model_mean(g)) / h;
        if (slope == 0 || !std::isfinite(slope)) return true;
        const double next = std::clamp(g - here / slope, -kLargestScale, kLargestScale);
        const bool settled = std::fabs(next - g) < 1e-7;
        g = next;
        if (settled) break;
      }
    }
    g = std::clamp(g, -kLargestScale, kLargestScale);
    // Shortened until the shop can cut it.
    bool buildable = false;
    for (int32_t tries = 0; tries < kBuildableTries && !buildable; ++tries) {
      buildable = shortfalls(coupler_of(scaled(origin, g)), s.limits).empty();
      if (!buildable) g *= 0.5;
    }
    if (!buildable) return true;
    for (const auto& [known, mean] : line) {
      if (std::fabs(known - g) < 1e-7) return true;  // no new point to learn from
    }
    const double before = shortfall_db(steps[static_cast<std::size_t>(best_of())].fine, t);
    if (!evaluate(scaled(origin, g), start)) return false;
    SpaceMappingStep& made = steps.back();
    made.surrogate = true;
    made.accepted = shortfall_db(made.fine, t) < before;
    line.emplace_back(g, made.fine.mean_coupling);
  }
  return true;
}

// The largest change of one quantity a flatness step makes, inches.
constexpr double kLongestFlattening = 0.01;

// The surrogate's steps on the flatness (output space mapping: Koziel,
// Bandler and Madsen, "Space mapping with adaptive response correction",
// IEEE Trans. MTT 54(12), 2006): the model's coupling corrected at every
// frequency by the full-wave result's difference from it at the best
// coupler measured (exact there), and its directivity likewise, the
// model's flatness tuning run on that corrected response from the best, its
// worst directivity no lower than the target (or the best's own, where that
// falls short); a step that does not improve on the best is taken again at
// half its length. Each step is one fine evaluation, marked as the
// surrogate's; false when the fine model stopped.
bool flatness_steps(const Coupler& base, const TuningVariables& vars, const std::vector<float>& f,
                    const SpaceMappingSettings& s, const std::function<int32_t()>& best_of,
                    const Evaluation& evaluate, std::vector<SpaceMappingStep>& steps) {
  if (!s.flatness_tuning || !s.targets.flatness) return true;
  auto coupler_of = [&](const std::vector<double>& x) { return coupler_at(base, vars, x); };
  // A trust region: a step that does not improve on the best halves it.
  double radius = kLongestFlattening;
  for (int32_t taken = 0; taken < s.surrogate_budget; ++taken) {
    const int32_t first = best_of();
    if (first < 0) return true;
    const SpaceMappingStep& best = steps[static_cast<std::size_t>(first)];
    const BandResponse& fine = best.fine_response;
    const BandResponse model = coarse_response(coupler_of(best.fine_design), f);
    TuneSettings t = *s.flatness_tuning;
    t.objective = TuneObjective::flatness;
    t.target_coupling = s.targets.coupling;
    t.coupling_tolerance = s.targets.coupling_tolerance;
    // The directivity asked, or the best's own where it falls short.
    t.min_directivity = std::min(s.targets.directivity.value_or(best.fine.worst_directivity),
                                 best.fine.worst_directivity);
    for (std::size_t k = 0; k < f.size(); ++k) {
      t.correction.coupling.push_back(20.0 * std::log10(model.coupled[k] / fine.coupled[k]));
      t.correction.directivity.push_back(20.0 * std::log10(fine.coupled[k] / fine.isolated[k]) -
                                         20.0 * std::log10(model.coupled[k] / model.isolated[k]));
    }
    const TuneResult r = tune(coupler_of(best.fine_design), s.band, t);
    if (!r.meets_constraints) return true;
    // The correction is exact at the best and holds near it: a step longer
    // than the radius is shortened towards the best, and shortened again
    // until the shop can cut it.
    std::vector<double> h = difference(vars.values_of(r.coupler), best.fine_design);
    const double longest = largest_entry(h);
    if (longest > radius) {
      for (double& x : h) x *= radius / longest;
    }
    const std::optional<std::vector<double>> next = buildable_step(base, vars, best.fine_design, h, s.limits);
    if (!next) return true;
    for (const SpaceMappingStep& known : steps) {
      if (largest_entry(difference(*next, known.fine_design)) < 0.5 * s.tolerance) return true;  // nothing to learn
    }
    // Copies: the evaluation adds a step, and `best` may move with it.
    const BandMetrics before = best.fine;
    const std::vector<double> extracted = best.extracted;
    if (!evaluate(*next, extracted)) return false;
    SpaceMappingStep& made = steps.back();
    made.surrogate = true;
    made.flattening = true;
    made.accepted = best_measured({before, made.fine}, s.targets) == 1;
    if (!made.accepted) radius = 0.5 * largest_entry(h);
  }
  return true;
}

}  // namespace

BandResponse coarse_response(Coupler c, const std::vector<float>& f) {
  std::vector<BandPoint> points;
  analyse_band(c, f, points);
  BandResponse r;
  r.f = f;
  for (const BandPoint& p : points) {
    r.coupled.push_back(p.coupled);
    r.isolated.push_back(p.isolated);
    r.reflected.push_back(p.reflected);
  }
  return r;
}

BandMetrics metrics_of(const BandResponse& r) {
  std::vector<BandPoint> points(r.f.size());
  for (std::size_t k = 0; k < points.size(); ++k) {
    BandPoint& p = points[k];
    p.f = r.f[k];
    p.coupled = r.coupled[k];
    p.isolated = r.isolated[k];
    p.reflected = r.reflected[k];
    p.coupling_db = -20.0 * std::log10(p.coupled);
    p.ratio = p.isolated / p.coupled;
    p.coupling = static_cast<float>(p.coupling_db);
    p.directivity = static_cast<float>(-20.0 * std::log10(p.ratio));
    p.vswr = static_cast<float>((1.0 + p.reflected) / (1.0 - p.reflected));
  }
  return summarise_band(points);
}

double response_distance(const BandResponse& r, const BandResponse& to) {
  const std::size_t k = to.coupled.size();
  double reference = 0;
  for (double c : to.coupled) reference += c;
  reference /= static_cast<double>(k);
  double sum = 0;
  for (std::size_t i = 0; i < k; ++i) {
    const double dc = r.coupled[i] - to.coupled[i];
    const double di = kIsolatedWeight * (r.isolated[i] - to.isolated[i]);
    sum += dc * dc + di * di;
  }
  return std::sqrt(sum / static_cast<double>(k)) / reference;
}

Extraction extract_parameters(const Coupler& base, const TuningVariables& vars, const BandResponse& target,
                              const std::vector<double>& start) {
  // Levenberg-Marquardt on the residuals, slopes by forward differences.
  const std::size_t n = start.size();
  std::vector<double> lower, upper;
  search_bounds(base, vars, lower, upper);
  auto residuals_at = [&](const std::vector<double>& x) {
    Coupler c = base;
    vars.apply(x, c);
    return residuals(coarse_response(c, target.f), target);
  };
  std::vector<double> x(n);
  for (std::size_t i = 0; i < n; ++i) x[i] = std::clamp(start[i], lower[i], upper[i]);
  std::vector<double> r = residuals_at(x);
  double cost = sum_of_squares(r);
  double lambda = 1e-3;
  for (int32_t iteration = 0; iteration < kExtractionIterations && n > 0; ++iteration) {
    const std::size_t m = r.size();
    std::vector<double> jac(m * n);
    for (std::size_t j = 0; j < n; ++j) {
      std::vector<double> y = x;
      const double step = y[j] + kSlopeStep <= upper[j] ? kSlopeStep : -kSlopeStep;
      y[j] += step;
      const std::vector<double> ry = residuals_at(y);
      for (std::size_t i = 0; i < m; ++i) jac[i * n + j] = (ry[i] - r[i]) / step;
    }
    std::vector<double> jtj(n * n, 0.0);
    std::vector<double> jtr(n, 0.0);
    for (std::size_t i = 0; i < m; ++i) {
      for (std::size_t j = 0; j < n; ++j) {
        jtr[j] -= jac[i * n + j] * r[i];
        for (std::size_t k = 0; k < n; ++k) jtj[j * n + k] += jac[i * n + j] * jac[i * n + k];
      }
    }
    bool improved = false;
    while (!improved && lambda < 1e12) {
      std::vector<double> a = jtj;
      for (std::size_t j = 0; j < n; ++j) a[j * n + j] += lambda * std::max(jtj[j * n + j], 1e-300);
      const std::optional<std::vector<double>> h = solve(a, jtr);
      if (!h) {
        lambda *= 10;
        continue;
      }
      std::vector<double> y = x;
      for (std::size_t j = 0; j < n; ++j) y[j] = std::clamp(y[j] + (*h)[j], lower[j], upper[j]);
      const std::vector<double> ry = residuals_at(y);
      const double cy = sum_of_squares(ry);
      if (cy < cost) {
        improved = true;
        const bool small = largest_entry(difference(y, x)) < kExtractionStep;
        x = y;
        r = ry;
        cost = cy;
        lambda = std::max(lambda / 10, 1e-9);
        if (small) iteration = kExtractionIterations;
      } else {
        lambda *= 10;
      }
    }
    if (!improved) break;
  }
  Extraction out;
  out.design = x;
  Coupler c = base;
  vars.apply(x, c);
  out.distance = response_distance(coarse_response(c, target.f), target);
  return out;
}

bool meets_targets(const BandMetrics& m, const SpaceMappingTargets& t) { return shortfall_db(m, t) == 0; }

double shortfall_db(const BandMetrics& m, const SpaceMappingTargets& t) {
  // A figure that is not a number misses by more than any that is.
  auto over = [](double by) { return std::isnan(by) ? 1e9 : std::max(0.0, by); };
  double s = over(std::fabs(m.mean_coupling - t.coupling) - t.coupling_tolerance);
  if (t.coupling_limit) {
    s += over(std::max(m.most_coupling - t.coupling, t.coupling - m.least_coupling) - *t.coupling_limit);
  }
  if (t.directivity) s += over(*t.directivity - m.worst_directivity);
  if (t.flatness) s += over(m.flatness - *t.flatness);
  if (t.vswr) {
    auto return_loss = [](double v) { return -20.0 * std::log10((v - 1.0) / (v + 1.0)); };
    s += over(return_loss(*t.vswr) - return_loss(std::max(1.0 + 1e-12, static_cast<double>(m.worst_vswr))));
  }
  return s;
}

bool has_fixed_goal(const SpaceMappingTargets& t) {
  return t.directivity.has_value() || t.flatness.has_value() || t.coupling_limit.has_value() || t.vswr.has_value();
}

int32_t best_measured(const std::vector<BandMetrics>& measured, const SpaceMappingTargets& t) {
  int32_t best = -1;
  for (std::size_t i = 0; i < measured.size(); ++i) {
    if (best < 0) {
      best = static_cast<int32_t>(i);
      continue;
    }
    const BandMetrics& a = measured[i];
    const BandMetrics& b = measured[static_cast<std::size_t>(best)];
    const double sa = shortfall_db(a, t), sb = shortfall_db(b, t);
    const bool better = sa != sb ? sa < sb
                        : t.flatness ? a.flatness < b.flatness
                                                       : a.worst_directivity > b.worst_directivity;
    if (better) best = static_cast<int32_t>(i);
  }
  return best;
}

SpaceMappingResult space_map(const Coupler& coarse_optimum, const std::vector<float>& f, const FineModel& fine,
                             const SpaceMappingSettings& s) {
  const TuningVariables vars(coarse_optimum, s.free);
  const std::vector<double> optimum = vars.values_of(coarse_optimum);
  const std::size_t n = optimum.size();
  SpaceMappingResult out;
  out.coupler = coarse_optimum;

  // One fine evaluation and its extraction; false when the fine model stopped.
  auto evaluate = [&](const std::vector<double>& design, const std::vector<double>& extraction_start) {
    Coupler c = coarse_optimum;
    vars.apply(design, c);
    const std::optional<BandResponse> response = fine(c, f);
    if (!response) return false;
    SpaceMappingStep step;
    step.fine_design = design;
    const Extraction e = extract_parameters(coarse_optimum, vars, *response, extraction_start);
    step.extracted = e.design;
    step.extraction_distance = e.distance;
    step.mismatch = largest_entry(difference(e.design, optimum));
    step.fine = metrics_of(*response);
    step.fine_response = *response;
    step.coarse = metrics_of(coarse_response(c, f));
    out.steps.push_back(step);
    return true;
  };
  auto coupler_of = [&](const std::vector<double>& design) { return coupler_at(coarse_optimum, vars, design); };
  auto measured_best = [&] {
    std::vector<BandMetrics> measured;
    for (const SpaceMappingStep& step : out.steps) measured.push_back(step.fine);
    return best_measured(measured, s.targets);
  };
  auto finish = [&](SpaceMappingStop stop) {
    out.stop = stop;
    // Where flatness is sought, the surrogate's steps try for a flatter
    // coupler; where the best coupler measured misses the coupling, for the
    // coupling (not when the run was stopped).
    if (stop != SpaceMappingStop::stopped) {
      const int32_t before = static_cast<int32_t>(out.steps.size());
      if (!flatness_steps(coarse_optimum, vars, f, s, measured_best, evaluate, out.steps) ||
          !coupling_steps(coarse_optimum, vars, f, s, measured_best, evaluate, out.steps)) {
        out.stop = SpaceMappingStop::stopped;
      } else if (static_cast<int32_t>(out.steps.size()) > before && out.stop == SpaceMappingStop::budget &&
                 meets_targets(out.steps[static_cast<std::size_t>(measured_best())].fine, s.targets)) {
        out.stop = SpaceMappingStop::targets_met;
      }
    }
    // The delivery: the best coupler measured against the targets.
    out.best = measured_best();
    if (out.best >= 0) out.coupler = coupler_of(out.steps[static_cast<std::size_t>(out.best)].fine_design);
    return out;
  };

  if (s.budget < 1 || !evaluate(optimum, optimum)) return finish(SpaceMappingStop::stopped);
  out.steps.back().accepted = true;
  std::size_t best = 0;
  auto mapping_error = [&](std::size_t i) { return difference(out.steps[i].extracted, optimum); };
  // Without a figure to reach, meeting the coupling does not end the
  // mapping: the directivity may rise still.
  const bool goal = has_fixed_goal(s.targets);
  if (goal && meets_targets(out.steps[best].fine, s.targets)) return finish(SpaceMappingStop::targets_met);
  if (out.steps[best].mismatch <= s.tolerance) return finish(SpaceMappingStop::closed);

  std::vector<double> b(n * n, 0.0);  // by rows
  for (std::size_t i = 0; i < n; ++i) b[i * n + i] = 1.0;
  double radius = s.trust_radius;
  while (static_cast<int32_t>(out.steps.size()) < s.budget) {
    const std::vector<double> fb = mapping_error(best);
    std::vector<double> minus(n);
    for (std::size_t i = 0; i < n; ++i) minus[i] = -fb[i];
    std::vector<double> h = solve(b, minus).value_or(minus);
    const double longest = largest_entry(h);
    if (longest > radius) {
      for (double& x : h) x *= radius / longest;
    }
    // A step that the shop could not cut is slid along the rules it breaks,
    // then shortened until it can be cut.
    h = slid_along_rules(coarse_optimum, vars, out.steps[best].fine_design, h, s.limits);
    const std::optional<std::vector<double>> next =
        buildable_step(coarse_optimum, vars, out.steps[best].fine_design, h, s.limits);
    if (!next || largest_entry(h) < 0.5 * s.tolerance) return finish(SpaceMappingStop::no_progress);
    if (!evaluate(*next, out.steps[best].extracted)) return finish(SpaceMappingStop::stopped);
    const std::size_t now = out.steps.size() - 1;
    // Broyden: B += ((f_new - f_best) - B h) h^T / (h^T h).
    const std::vector<double> fn = mapping_error(now);
    double hh = 0;
    for (double x : h) hh += x * x;
    for (std::size_t i = 0; i < n; ++i) {
      double bh = 0;
      for (std::size_t k = 0; k < n; ++k) bh += b[i * n + k] * h[k];
      const double u = (fn[i] - fb[i] - bh) / hh;
      for (std::size_t k = 0; k < n; ++k) b[i * n + k] += u * h[k];
    }
    if (out.steps[now].mismatch < out.steps[best].mismatch) {
      out.steps[now].accepted = true;
      best = now;
      radius = std::max(radius, 2.0 * largest_entry(h));
      if (goal && meets_targets(out.steps[best].fine, s.targets)) return finish(SpaceMappingStop::targets_met);
      if (out.steps[best].mismatch <= s.tolerance) return finish(SpaceMappingStop::closed);
    } else {
      radius = 0.5 * largest_entry(h);
      if (radius < 0.5 * s.tolerance) return finish(SpaceMappingStop::no_progress);
    }
  }
  return finish(SpaceMappingStop::budget);
}

}  // namespace brevantis::tuning
