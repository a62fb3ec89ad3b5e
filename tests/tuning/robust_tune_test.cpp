// Robust tuning against the nominal tuning it starts from.

#include <gtest/gtest.h>

#include "support/synthesised_coupler.hpp"
#include "tuning/robust_tune.hpp"

namespace brevantis::tuning {
namespace {

TEST(RobustTune, DoesAtLeastAsWellAsNominalTuningAtTheFifthPercentile) {
  const auto s = testing::wr90_20db_n7();
  TuneSettings t;
  t.target_coupling = s.coupling;
  Tolerances tol;
  tol.diameter = 0.0005;
  tol.trials = 200;
  RobustSettings r;
  r.max_steps = 30;
  const RobustResult out = robust_tune(s.coupler, testing::wr90_band(), t, tol, r);
  EXPECT_GE(out.p5, out.nominal_p5);
  EXPECT_TRUE(out.meets_constraints);
  EXPECT_TRUE(shortfalls(out.coupler, t.limits).empty());
  EXPECT_NEAR(out.metrics.mean_coupling, 20.0f, 0.1f);

  // The percentiles it reports are those of the tolerance analysis.
  EXPECT_EQ(tolerance_spread(out.coupler, testing::wr90_band(), tol, 0).worst_directivity.p5, out.p5);
  EXPECT_EQ(tolerance_spread(out.nominal.coupler, testing::wr90_band(), tol, 0).worst_directivity.p5, out.nominal_p5);
}

}  // namespace
}  // namespace brevantis::tuning
