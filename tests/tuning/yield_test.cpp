// Yield against requirements and its Wilson interval.

#include <gtest/gtest.h>

#include "support/synthesised_coupler.hpp"
#include "tuning/tolerance.hpp"
#include "tuning/yield.hpp"

namespace brevantis::tuning {
namespace {

struct Published {
  int32_t passed, trials;
  double low, high;
};

// Newcombe, "Two-sided confidence intervals for the single proportion:
// comparison of seven methods", Statistics in Medicine 17 (1998), Table II,
// the score method without continuity correction.
const Published kNewcombe[] = {
    {81, 263, 0.2553, 0.3662},
    {15, 148, 0.0624, 0.1605},
    {0, 20, 0.0, 0.1611},
    {1, 29, 0.0061, 0.1718},
};

TEST(Yield, WilsonIntervalsAsPublished) {
  for (const Published& p : kNewcombe) {
    const YieldEstimate y = wilson_interval(p.passed, p.trials);
    EXPECT_NEAR(y.low, p.low, 5e-5) << p.passed << "/" << p.trials;
    EXPECT_NEAR(y.high, p.high, 5e-5) << p.passed << "/" << p.trials;
    EXPECT_DOUBLE_EQ(y.share, static_cast<double>(p.passed) / p.trials);
  }
  const YieldEstimate all = wilson_interval(20, 20);
  EXPECT_NEAR(all.low, 1.0 - 0.1611, 5e-5);
  EXPECT_EQ(all.high, 1.0);
}

BandMetrics metrics(float least, float most, float directivity, float vswr) {
  BandMetrics m;
  m.least_coupling = least;
  m.most_coupling = most;
  m.worst_directivity = directivity;
  m.worst_vswr = vswr;
  return m;
}

TEST(Yield, EveryRequirementCountsAtItsLimit) {
  Requirements r;
  r.coupling = 20.0f;
  r.coupling_limit = 0.5f;
  r.min_directivity = 30.0f;
  r.max_vswr = 1.1f;
  EXPECT_TRUE(meets(metrics(19.5f, 20.5f, 30.0f, 1.1f), r));
  EXPECT_FALSE(meets(metrics(19.49f, 20.0f, 40.0f, 1.0f), r));
  EXPECT_FALSE(meets(metrics(20.0f, 20.51f, 40.0f, 1.0f), r));
  EXPECT_FALSE(meets(metrics(20.0f, 20.0f, 29.9f, 1.0f), r));
  EXPECT_FALSE(meets(metrics(20.0f, 20.0f, 40.0f, 1.11f), r));
  EXPECT_TRUE(meets(metrics(10.0f, 30.0f, 0.0f, 5.0f), Requirements{}));
}

// A coupler that cannot meet its requirements in any cut: no trial passes,
// and the interval runs from 0 to the score bound z^2 / (n + z^2).
TEST(Yield, ImpossibleRequirementsGiveNoYield) {
  const Coupler c = testing::wr90_20db_n7().coupler;
  Tolerances tol;
  tol.diameter = 0.0005;
  tol.trials = 200;
  const ToleranceSpread s = tolerance_spread(c, testing::wr90_band(), tol, 0);
  Requirements r;
  r.min_directivity = 80.0f;
  const YieldEstimate y = yield_of(s.trial_metrics, r);
  EXPECT_EQ(y.passed, 0);
  EXPECT_EQ(y.trials, 200);
  EXPECT_EQ(y.share, 0.0);
  EXPECT_EQ(y.low, 0.0);
  const double z2 = 1.959963984540054 * 1.959963984540054;
  EXPECT_NEAR(y.high, z2 / (200 + z2), 1e-12);

  Requirements easy;
  easy.coupling = 20.0f;
  easy.coupling_limit = 3.0f;
  easy.min_directivity = 20.0f;
  easy.max_vswr = 1.5f;
  EXPECT_EQ(yield_of(s.trial_metrics, easy).passed, 200);
}

}  // namespace
}  // namespace brevantis::tuning
