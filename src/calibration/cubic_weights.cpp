#include "calibration/cubic_weights.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace brevantis::calibration {

namespace {

void add(AxisWeights& w, std::size_t node, double weight) {
  for (std::size_t k = 0; k < w.count; ++k) {
    if (w.node[k] == node) {
      w.weight[k] += weight;
      return;
    }
  }
  w.node[w.count] = node;
  w.weight[w.count++] = weight;
}

// The slope at node i as weights of the values, times `scale`, added to w.
void add_slope(const std::vector<double>& x, std::size_t i, double scale, AxisWeights& w) {
  const std::size_t last = x.size() - 1;
  if (i == 0 || i == last) {
    const std::size_t lo = i == 0 ? 0 : last - 1;
    const double h = x[lo + 1] - x[lo];
    add(w, lo, -scale / h);
    add(w, lo + 1, scale / h);
    return;
  }
  // The secants on either side, each weighted by the other side's width.
  const double h0 = x[i] - x[i - 1], h1 = x[i + 1] - x[i];
  const double left = h1 / (h0 + h1), right = h0 / (h0 + h1);
  add(w, i - 1, -scale * left / h0);
  add(w, i, scale * left / h0);
  add(w, i, -scale * right / h1);
  add(w, i + 1, scale * right / h1);
}

}  // namespace

AxisWeights cubic_weights(const std::vector<double>& axis, double x) {
  AxisWeights w;
  const double v = std::clamp(x, axis.front(), axis.back());
  std::size_t i = 0;
  while (i + 2 < axis.size() && v > axis[i + 1]) ++i;
  const double h = axis[i + 1] - axis[i];
  const double t = (v - axis[i]) / h;
  const double t2 = t * t, t3 = t2 * t;
  add(w, i, 2 * t3 - 3 * t2 + 1);
  add(w, i + 1, -2 * t3 + 3 * t2);
  add_slope(axis, i, h * (t3 - 2 * t2 + t), w);
  add_slope(axis, i + 1, h * (t3 - t2), w);
  return w;
}

AxisWeights cubic_weights(const std::vector<double>& axis, double x, double at) {
  std::size_t b = 1;
  while (b + 1 < axis.size() && std::fabs(axis[b] - at) > 1e-9 * (axis.back() - axis.front())) ++b;
  if (b + 1 >= axis.size()) return cubic_weights(axis, x);
  const bool below = x <= axis[b];
  const std::size_t first = below ? 0 : b;
  const std::vector<double> side(axis.begin() + static_cast<std::ptrdiff_t>(first),
                                 below ? axis.begin() + static_cast<std::ptrdiff_t>(b + 1) : axis.end());
  AxisWeights w = cubic_weights(side, x);
  for (std::size_t k = 0; k < w.count; ++k) w.node[k] += first;
  return w;
}

}  // namespace brevantis::calibration
