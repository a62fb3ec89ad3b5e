#include "fullwave/fem/fem_estimate.hpp"

#include <algorithm>
#include <cmath>

namespace brevantis::fullwave::fem {

namespace {

constexpr double kLeastOrder = 0.5, kMostOrder = 3;

void scale_entries(Matrix& s, const std::vector<std::pair<int, int>>& entries, double db_change) {
  const double factor = std::pow(10.0, -db_change / 20);
  for (const auto& [i, j] : entries) s[i][j] *= factor;
}

}  // namespace

Figure level_estimate(const std::vector<double>& v) {
  const size_t n = v.size();
  if (n == 1) return {v[0], 0};
  const double last = v[n - 1] - v[n - 2];
  if (n == 2) return {v[1], std::abs(last)};
  const double before = v[n - 2] - v[n - 3];
  if (before * last <= 0 || std::abs(last) >= std::abs(before)) {
    return {v[n - 1], std::max(std::abs(last), std::abs(before))};
  }
  const double order = std::clamp(std::log2(before / last), kLeastOrder, kMostOrder);
  const double step = last / (std::pow(2.0, order) - 1);
  // The order the changes show varies from frequency to frequency (1.2 to
  // 2.3 on a 0.25 in hole), so the step is itself uncertain by up to the
  // last change again.
  return {v[n - 1] + step, std::max(2 * std::abs(last), std::abs(step))};
}

std::vector<FullWavePoint> fem_estimate(const std::vector<std::vector<Matrix>>& runs) {
  std::vector<FullWavePoint> out;
  const std::vector<Matrix>& finest = runs.back();
  for (size_t k = 0; k < finest.size(); ++k) {
    std::vector<double> c, i, r;
    for (const std::vector<Matrix>& run : runs) {
      c.push_back(coupling_db(run[k]));
      i.push_back(isolation_db(run[k]));
      r.push_back(return_loss_db(run[k]));
    }
    FullWavePoint p;
    p.s = finest[k];
    p.coupling = level_estimate(c);
    p.isolation = level_estimate(i);
    p.return_loss = level_estimate(r);
    p.return_loss.value = r.back();  // a reflection near the floor is no smooth function of the level
    scale_entries(p.s, {{2, 0}, {0, 2}, {3, 1}, {1, 3}}, p.coupling.value - c.back());
    scale_entries(p.s, {{3, 0}, {0, 3}, {2, 1}, {1, 2}}, p.isolation.value - i.back());
    p.directivity = {p.isolation.value - p.coupling.value, p.isolation.uncertainty + p.coupling.uncertainty};
    p.directivity_resolved = p.directivity.uncertainty <= kResolvedUncertaintyDb;
    out.push_back(p);
  }
  return out;
}

}  // namespace brevantis::fullwave::fem
