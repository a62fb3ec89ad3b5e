#include "tuning/yield.hpp"

#include <algorithm>
#include <cmath>

namespace brevantis::tuning {

namespace {

constexpr double kZ95 = 1.959963984540054;  // two-sided 95 % point of the normal law

}  // namespace

bool meets(const BandMetrics& m, const Requirements& r) {
  if (r.coupling && r.coupling_limit) {
    if (m.least_coupling < *r.coupling - *r.coupling_limit) return false;
    if (m.most_coupling > *r.coupling + *r.coupling_limit) return false;
  }
  if (r.min_directivity && m.worst_directivity < *r.min_directivity) return false;
  if (r.max_vswr && m.worst_vswr > *r.max_vswr) return false;
  return true;
}

YieldEstimate wilson_interval(int32_t passed, int32_t trials) {
  YieldEstimate y;
  y.passed = passed;
  y.trials = trials;
  if (trials <= 0) return y;
  const double n = trials;
  const double p = passed / n;
  const double z2 = kZ95 * kZ95;
  const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
  const double half = kZ95 / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
  y.share = p;
  // At no passes or all passes the interval ends exactly at 0 or 1.
  y.low = passed == 0 ? 0.0 : std::max(0.0, centre - half);
  y.high = passed == trials ? 1.0 : std::min(1.0, centre + half);
  return y;
}

YieldEstimate yield_of(const std::vector<BandMetrics>& trials, const Requirements& r) {
  const auto passed = std::count_if(trials.begin(), trials.end(), [&](const BandMetrics& m) { return meets(m, r); });
  return wilson_interval(static_cast<int32_t>(passed), static_cast<int32_t>(trials.size()));
}

}  // namespace brevantis::tuning
