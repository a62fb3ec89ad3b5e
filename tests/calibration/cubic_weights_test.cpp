// The smooth interpolation's weights: nodes and straight lines come back
// exactly, and the curve and its slope are continuous across a node; broken
// at a node, a kink there comes back and neither side reaches across it.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calibration/cubic_weights.hpp"

namespace brevantis::calibration {
namespace {

double interpolate(const AxisWeights& w, const std::vector<double>& values) {
  double v = 0;
  for (std::size_t k = 0; k < w.count; ++k) v += w.weight[k] * values[w.node[k]];
  return v;
}

double interpolate(const std::vector<double>& axis, const std::vector<double>& values, double x) {
  const AxisWeights w = cubic_weights(axis, x);
  double v = 0;
  for (std::size_t k = 0; k < w.count; ++k) v += w.weight[k] * values[w.node[k]];
  return v;
}

struct AxisCase {
  std::vector<double> axis;
};

class CubicWeights : public ::testing::TestWithParam<AxisCase> {};

TEST_P(CubicWeights, NodesAndStraightLinesComeBackExactly) {
  const std::vector<double>& axis = GetParam().axis;
  std::vector<double> line;
  for (double x : axis) line.push_back(3.0 - 2.0 * x);
  for (std::size_t i = 0; i < axis.size(); ++i) EXPECT_NEAR(interpolate(axis, line, axis[i]), line[i], 1e-12);
  for (double x = axis.front(); x <= axis.back(); x += 0.013) EXPECT_NEAR(interpolate(axis, line, x), 3.0 - 2.0 * x, 1e-12);
  // Held at the ends outside.
  EXPECT_NEAR(interpolate(axis, line, axis.front() - 1), line.front(), 1e-12);
  EXPECT_NEAR(interpolate(axis, line, axis.back() + 1), line.back(), 1e-12);
}

TEST_P(CubicWeights, TheCurveAndItsSlopeAreContinuousAtEveryInnerNode) {
  const std::vector<double>& axis = GetParam().axis;
  std::vector<double> wiggle;
  for (double x : axis) wiggle.push_back(std::sin(7 * x) + x * x);
  const double h = 1e-6;
  for (std::size_t i = 1; i + 1 < axis.size(); ++i) {
    const double x = axis[i];
    const double left = (interpolate(axis, wiggle, x) - interpolate(axis, wiggle, x - h)) / h;
    const double right = (interpolate(axis, wiggle, x + h) - interpolate(axis, wiggle, x)) / h;
    EXPECT_NEAR(interpolate(axis, wiggle, x - h), interpolate(axis, wiggle, x + h), 1e-5);
    EXPECT_NEAR(left, right, 1e-4) << "at node " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Axes, CubicWeights,
                         ::testing::Values(AxisCase{{0.1, 0.45}}, AxisCase{{0.15, 0.35, 0.55, 0.75, 1.0}},
                                           AxisCase{{0.05, 0.15, 0.3, 0.6}}, AxisCase{{1.2, 1.25, 1.3, 1.35}}));

TEST(BrokenCubicWeights, AKinkAtTheBreakComesBackAndNeitherSideReachesAcross) {
  const std::vector<double> axis{0.05, 0.1, 0.15, 0.3, 0.6};
  // Straight on each side of 0.1, of slopes -3 and 2.
  const auto kinked = [](double x) { return x < 0.1 ? 1 - 3 * (x - 0.1) : 1 + 2 * (x - 0.1); };
  std::vector<double> values;
  for (double x : axis) values.push_back(kinked(x));
  for (double x = 0.05; x <= 0.6; x += 0.0071) {
    const AxisWeights w = cubic_weights(axis, x, 0.1);
    EXPECT_NEAR(interpolate(w, values), kinked(x), 1e-12) << "at " << x;
    for (std::size_t k = 0; k < w.count; ++k) {
      if (w.weight[k] == 0) continue;
      EXPECT_TRUE(x <= 0.1 ? w.node[k] <= 1 : w.node[k] >= 1) << "at " << x << " node " << w.node[k];
    }
  }
  // The smooth curve rounds the kink off: 0.006 from it a tenth of a node's spacing away.
  EXPECT_GT(std::fabs(interpolate(axis, values, 0.095) - kinked(0.095)), 0.005);
  // No node at the break: the smooth curve.
  const std::vector<double> other{0.05, 0.15, 0.3, 0.6};
  const AxisWeights smooth = cubic_weights(other, 0.12), broken = cubic_weights(other, 0.12, 0.1);
  ASSERT_EQ(smooth.count, broken.count);
  for (std::size_t k = 0; k < smooth.count; ++k) EXPECT_EQ(smooth.weight[k], broken.weight[k]);
}

}  // namespace
}  // namespace brevantis::calibration
