#pragma once
// Smooth interpolation on an axis of unevenly spaced nodes: the cubic
// Hermite curve through the nodes with each node's slope from its two
// neighbours (one-sided at the ends), as weights of the nodes' values, so
// that a table of any dimension interpolates as a product of its axes'
// weights. Its value and slope are continuous, which a tuning's differences
// need; between two nodes it is the straight line.

#include <array>
#include <cstddef>
#include <vector>

namespace brevantis::calibration {

struct AxisWeights {
  std::array<std::size_t, 4> node{};
  std::array<double, 4> weight{};
  std::size_t count = 0;
};

// The weights at x, held within the axis' ends (the axis has two or more
// ascending nodes).
AxisWeights cubic_weights(const std::vector<double>& axis, double x);

// The same with the curve broken at an inner node `at` (where the values
// themselves have a kink): each side interpolated on its own nodes alone,
// continuous in value there but not in slope. Without such a node, as above.
AxisWeights cubic_weights(const std::vector<double>& axis, double x, double at);

}  // namespace brevantis::calibration
