// The band metrics read the console's analysis table: the minimax ratio the
// tuning works on must be the table's directivity seen as an amplitude ratio.

#include <gtest/gtest.h>

#include <cmath>

#include "support/synthesised_coupler.hpp"
#include "tuning/band_metrics.hpp"

namespace brevantis::tuning {
namespace {

using brevantis::testing::wr90_20db_n7;

TEST(BandMetrics, TheRatioIsTheDirectivityAsAnAmplitudeRatio) {
  Coupler c = wr90_20db_n7().coupler;
  const std::vector<float> f = testing::wr90_band().frequencies();
  ASSERT_EQ(f.size(), 85u);  // 8.2 to 12.4 GHz in 0.05 GHz steps
  std::vector<BandPoint> points;
  analyse_band(c, f, points);
  for (const BandPoint& p : points) {
    EXPECT_NEAR(-20.0 * std::log10(p.ratio), p.directivity, 1e-3) << p.f;
    EXPECT_NEAR(p.coupling_db, p.coupling, 1e-3) << p.f;
  }
  const BandMetrics m = summarise_band(points);
  EXPECT_NEAR(-20.0 * std::log10(m.worst_ratio), m.worst_directivity, 1e-3);
  EXPECT_FLOAT_EQ(m.flatness, m.most_coupling - m.least_coupling);
}

TEST(BandMetrics, TheWorstOfEachAndTheMean) {
  auto point = [](float coupling, float directivity, float vswr) {
    BandPoint p;
    p.coupling = coupling;
    p.directivity = directivity;
    p.vswr = vswr;
    p.ratio = std::pow(10.0, -directivity / 20.0);
    return p;
  };
  const BandMetrics m = summarise_band({point(20.2f, 40, 1.01f), point(19.6f, 35, 1.02f), point(20.5f, 50, 1.005f)});
  EXPECT_FLOAT_EQ(m.worst_directivity, 35);
  EXPECT_FLOAT_EQ(m.least_coupling, 19.6f);
  EXPECT_FLOAT_EQ(m.most_coupling, 20.5f);
  EXPECT_NEAR(m.flatness, 0.9f, 1e-6);
  EXPECT_NEAR(m.mean_coupling, 20.1f, 1e-6);
  EXPECT_FLOAT_EQ(m.worst_vswr, 1.02f);
  EXPECT_NEAR(m.worst_ratio, std::pow(10.0, -35 / 20.0), 1e-12);
}

}  // namespace
}  // namespace brevantis::tuning
