#include "fullwave/extrapolation.hpp"

#include <algorithm>
#include <cmath>

namespace brevantis::fullwave {

namespace {

struct Line {
  double intercept = 0, slope = 0, intercept_error = 0;
  bool has_error = false;
};

// The straight line v = v0 + k h^order through the samples.
Line fit(const std::vector<CellSample>& samples, double order = 1) {
  std::vector<CellSample> s = samples;
  for (CellSample& p : s) p.cell = std::pow(p.cell, order);
  const double n = static_cast<double>(s.size());
  double mh = 0, mv = 0;
  for (const CellSample& p : s) {
    mh += p.cell / n;
    mv += p.value / n;
  }
  double shh = 0, shv = 0;
  for (const CellSample& p : s) {
    shh += (p.cell - mh) * (p.cell - mh);
    shv += (p.cell - mh) * (p.value - mv);
  }
  Line l;
  l.slope = shv / shh;
  l.intercept = mv - l.slope * mh;
  if (s.size() > 2) {
    double sse = 0;
    for (const CellSample& p : s) {
      const double r = p.value - l.intercept - l.slope * p.cell;
      sse += r * r;
    }
    const double variance = sse / (n - 2);
    l.intercept_error = std::sqrt(variance * (1 / n + mh * mh / shh));
    l.has_error = true;
  }
  return l;
}

// The rim of a hole through a wall is a right-angled edge, whose fields grow
// as r^(-1/3) towards it; a grid that cannot resolve them can converge as
// h^(2/3) rather than h, and the runs' sizes cannot tell the two apart.
constexpr double kEdgeOrder = 2.0 / 3.0;

// A round hole's staircase over 12 to 24 cells across rose towards the
// conformal finite elements' coupling more slowly still: the line in h^(1/3)
// through those runs brackets that answer (1.5 to 1.9 dB above the line in
// h, against errors of 1.2 to 1.4 dB), the lines in h and h^(2/3) do not.
constexpr double kSlowestOrder = 1.0 / 3.0;

bool same(double p, double q) { return std::abs(p - q) <= 1e-9 * std::max(std::abs(p), std::abs(q)); }

}  // namespace

double student_t975(int n) {
  static const double table[] = {12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228};
  if (n <= 10) return table[std::max(n, 1) - 1];
  return 1.96 + 2.4 / n;
}

ZeroCellEstimate zero_cell_estimate(const std::vector<CellSample>& samples) {
  const Line all = fit(samples);
  ZeroCellEstimate e{all.intercept, 0, all.slope};
  double coarsest = samples.front().cell, finest = coarsest;
  for (const CellSample& p : samples) {
    coarsest = std::max(coarsest, p.cell);
    finest = std::min(finest, p.cell);
  }
  std::vector<CellSample> without_coarsest;
  for (const CellSample& p : samples) {
    if (!same(p.cell, coarsest)) without_coarsest.push_back(p);
  }
  bool two_sizes_left = false;
  for (const CellSample& p : without_coarsest) {
    if (!same(p.cell, without_coarsest.front().cell)) two_sizes_left = true;
  }
  if (all.has_error) e.uncertainty = student_t975(static_cast<int>(samples.size()) - 2) * all.intercept_error;
  if (two_sizes_left) e.uncertainty = std::max(e.uncertainty, std::abs(fit(without_coarsest).intercept - e.value));
  e.uncertainty = std::max(e.uncertainty, std::abs(fit(samples, kEdgeOrder).intercept - e.value));
  e.uncertainty = std::max(e.uncertainty, std::abs(fit(samples, kSlowestOrder).intercept - e.value));
  // The whole step from the finest cell size's mean, however the lines fit.
  double at_finest = 0;
  int at_finest_count = 0;
  for (const CellSample& p : samples) {
    if (same(p.cell, finest)) {
      at_finest += p.value;
      ++at_finest_count;
    }
  }
  e.uncertainty = std::max(e.uncertainty, std::abs(at_finest / at_finest_count - e.value));
  return e;
}

}  // namespace brevantis::fullwave
