// The central differences of the single-precision analysis: at the chosen
// step the rounding is small against the derivatives, so halving or doubling
// the step changes them little; a step far too small is dominated by it.
// Judged where the minimax bound binds, at the frequencies of the lower
// directivities: near a null of the isolated wave (directivity far above
// the worst) its amplitude has a corner and no derivative to agree on.

#include <gtest/gtest.h>

#include <cmath>

#include "support/synthesised_coupler.hpp"
#include "tuning/band_gradient.hpp"

namespace brevantis::tuning {
namespace {

// The largest difference between two slope tables over the largest slope,
// at the frequencies within 10 dB of the worst directivity.
double relative_gap(const BandSample& a, const BandSample& b, bool ratio) {
  const std::vector<double>& sa = ratio ? a.ratio_slope : a.coupling_slope;
  const std::vector<double>& sb = ratio ? b.ratio_slope : b.coupling_slope;
  const std::size_t n = sa.size() / a.points.size();
  double gap = 0, scale = 0;
  for (std::size_t k = 0; k < a.points.size(); ++k) {
    if (a.points[k].directivity > a.metrics.worst_directivity + 10.0f) continue;
    for (std::size_t i = k * n; i < (k + 1) * n; ++i) {
      gap = std::max(gap, std::fabs(sa[i] - sb[i]));
      scale = std::max(scale, std::fabs(sa[i]));
    }
  }
  return gap / scale;
}

TEST(BandGradient, SlopesHardlyChangeAroundTheChosenStep) {
  const auto s = testing::wr90_20db_n7();
  const TuningVariables vars(s.coupler, {});
  const std::vector<double> v = vars.values_of(s.coupler);
  auto slopes = [&](double step) {
    BandGradient g(s.coupler, vars, testing::wr90_band(), 0, step);
    BandSample out;
    g.sample(v, true, out);
    return out;
  };
  const BandSample chosen = slopes(kDifferenceStep);
  for (double step : {0.5 * kDifferenceStep, 2 * kDifferenceStep}) {
    const BandSample other = slopes(step);
    EXPECT_LT(relative_gap(chosen, other, true), 0.01) << step;
    EXPECT_LT(relative_gap(chosen, other, false), 0.01) << step;
  }
  const BandSample tiny = slopes(1e-7);
  EXPECT_GT(relative_gap(chosen, tiny, true), 0.05);
}

}  // namespace
}  // namespace brevantis::tuning
