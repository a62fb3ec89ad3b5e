#include "tuning/space_mapping.hpp"

#include <algorithm>
#include <cmath>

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

bool meets_targets(const BandMetrics& m, const SpaceMappingTargets& t) {
  if (!(std::fabs(m.mean_coupling - t.coupling) <= t.coupling_tolerance)) return false;
  if (t.directivity && !(m.worst_directivity >= *t.directivity)) return false;
  if (t.flatness && !(m.flatness <= *t.flatness)) return false;
  return true;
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
    step.coarse = metrics_of(coarse_response(c, f));
    out.steps.push_back(step);
    return true;
  };
  auto coupler_of = [&](const std::vector<double>& design) {
    Coupler c = coarse_optimum;
    vars.apply(design, c);
    return c;
  };
  auto finish = [&](SpaceMappingStop stop) {
    out.stop = stop;
    // The best: the first step that meets the targets, else the last one
    // accepted (the accepted mismatches only fall).
    out.best = -1;
    for (std::size_t i = 0; i < out.steps.size(); ++i) {
      if (meets_targets(out.steps[i].fine, s.targets)) {
        out.best = static_cast<int32_t>(i);
        break;
      }
      if (out.steps[i].accepted) out.best = static_cast<int32_t>(i);
    }
    if (out.best >= 0) out.coupler = coupler_of(out.steps[static_cast<std::size_t>(out.best)].fine_design);
    return out;
  };

  if (s.budget < 1 || !evaluate(optimum, optimum)) return finish(SpaceMappingStop::stopped);
  out.steps.back().accepted = true;
  std::size_t best = 0;
  auto mapping_error = [&](std::size_t i) { return difference(out.steps[i].extracted, optimum); };
  if (meets_targets(out.steps[best].fine, s.targets)) return finish(SpaceMappingStop::targets_met);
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
    std::vector<double> next;
    bool buildable = false;
    for (int32_t tries = 0; tries < kBuildableTries && !buildable; ++tries) {
      next = out.steps[best].fine_design;
      for (std::size_t i = 0; i < n; ++i) next[i] += h[i];
      buildable = shortfalls(coupler_of(next), s.limits).empty();
      if (!buildable) {
        for (double& x : h) x *= 0.5;
      }
    }
    if (!buildable || largest_entry(h) < 0.5 * s.tolerance) return finish(SpaceMappingStop::no_progress);
    if (!evaluate(next, out.steps[best].extracted)) return finish(SpaceMappingStop::stopped);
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
      if (meets_targets(out.steps[best].fine, s.targets)) return finish(SpaceMappingStop::targets_met);
      if (out.steps[best].mismatch <= s.tolerance) return finish(SpaceMappingStop::closed);
    } else {
      radius = 0.5 * largest_entry(h);
      if (radius < 0.5 * s.tolerance) return finish(SpaceMappingStop::no_progress);
    }
  }
  return finish(SpaceMappingStop::budget);
}

}  // namespace brevantis::tuning
