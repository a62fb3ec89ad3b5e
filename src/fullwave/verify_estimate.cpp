#include "fullwave/verify_estimate.hpp"

#include <algorithm>
#include <cmath>

#include "fullwave/extrapolation.hpp"

namespace brevantis::fullwave {

namespace {

constexpr double kSmallest = 1e-30;

double db_below(Complex v) { return -20 * std::log10(std::max(std::abs(v), kSmallest)); }

bool same_cell(double p, double q) { return std::abs(p - q) <= 1e-9 * std::max(std::abs(p), std::abs(q)); }

// The base run: the finest level, placement 0 (or the first at that size).
size_t base_run(const std::vector<LevelResult>& runs) {
  size_t best = 0;
  for (size_t r = 1; r < runs.size(); ++r) {
    const double h = runs[r].grid.hole_cell, hb = runs[best].grid.hole_cell;
    if (same_cell(h, hb) ? (runs[r].level.placement < runs[best].level.placement) : h < hb) best = r;
  }
  return best;
}

// The runs at the two finest cell sizes.
std::vector<size_t> finest_runs(const std::vector<LevelResult>& runs) {
  std::vector<double> sizes;
  for (const LevelResult& r : runs) {
    if (std::none_of(sizes.begin(), sizes.end(), [&](double h) { return same_cell(h, r.grid.hole_cell); })) {
      sizes.push_back(r.grid.hole_cell);
    }
  }
  std::sort(sizes.begin(), sizes.end());
  if (sizes.size() > 2) sizes.resize(2);
  std::vector<size_t> kept;
  for (size_t r = 0; r < runs.size(); ++r) {
    if (std::any_of(sizes.begin(), sizes.end(), [&](double h) { return same_cell(h, runs[r].grid.hole_cell); })) {
      kept.push_back(r);
    }
  }
  return kept;
}

// The placements' mean coupling at each cell size, one sample per size: the
// staircase of a hole shifts with where it sits on the grid by far more than
// the mean of the placements strays from a straight line in the cell size.
std::vector<CellSample> placement_means(const std::vector<LevelResult>& runs, size_t n) {
  std::vector<CellSample> means;
  std::vector<int> counts;
  for (const LevelResult& r : runs) {
    auto at = std::find_if(means.begin(), means.end(), [&](const CellSample& m) { return same_cell(m.cell, r.grid.hole_cell); });
    if (at == means.end()) {
      means.push_back({r.grid.hole_cell, 0});
      counts.push_back(0);
      at = means.end() - 1;
    }
    at->value += coupling_db(r.s[n]);
    ++counts[static_cast<size_t>(at - means.begin())];
  }
  for (size_t k = 0; k < means.size(); ++k) means[k].value /= counts[k];
  return means;
}

Figure coupling_estimate(const std::vector<LevelResult>& runs, size_t n) {
  const std::vector<CellSample> means = placement_means(runs, n);
  if (means.size() >= 2) {
    const ZeroCellEstimate e = zero_cell_estimate(means);
    return {e.value, e.uncertainty};
  }
  double lo = coupling_db(runs.front().s[n]), hi = lo;
  for (const LevelResult& r : runs) {
    lo = std::min(lo, coupling_db(r.s[n]));
    hi = std::max(hi, coupling_db(r.s[n]));
  }
  return {means.front().value, hi - lo};
}

Figure base_figure(const std::vector<LevelResult>& runs, size_t base, const std::vector<size_t>& near, size_t n,
                   double (*figure)(const Matrix&)) {
  Figure f{figure(runs[base].s[n]), 0};
  for (size_t r : near) f.uncertainty = std::max(f.uncertainty, std::abs(figure(runs[r].s[n]) - f.value));
  return f;
}

}  // namespace

double coupling_db(const Matrix& s) { return db_below(s[2][0]); }
double isolation_db(const Matrix& s) { return db_below(s[3][0]); }
double return_loss_db(const Matrix& s) { return db_below(s[0][0]); }

std::vector<FullWavePoint> verify_estimate(const std::vector<LevelResult>& runs) {
  const size_t base = base_run(runs);
  const std::vector<size_t> near = finest_runs(runs);
  std::vector<FullWavePoint> points;
  for (size_t n = 0; n < runs[base].s.size(); ++n) {
    FullWavePoint p;
    p.s = runs[base].s[n];
    p.coupling = coupling_estimate(runs, n);
    // Scale the coupled entries, S31 = S13 = S24 = S42, to the estimate.
    const double scale = std::pow(10.0, (coupling_db(p.s) - p.coupling.value) / 20);
    for (auto [i, j] : {std::pair{2, 0}, std::pair{0, 2}, std::pair{1, 3}, std::pair{3, 1}}) p.s[i][j] *= scale;
    p.isolation = base_figure(runs, base, near, n, isolation_db);
    p.return_loss = base_figure(runs, base, near, n, return_loss_db);
    p.directivity = {p.isolation.value - p.coupling.value, p.isolation.uncertainty + p.coupling.uncertainty};
    p.directivity_resolved =
        p.directivity.value <= kResolvedDirectivityDb && p.directivity.uncertainty <= kResolvedUncertaintyDb;
    points.push_back(p);
  }
  return points;
}

}  // namespace brevantis::fullwave
