#include "plots/plot_scale.hpp"

#include <algorithm>
#include <cmath>

namespace brevantis {

namespace {

constexpr double kMostTicks = 1000;

// The smallest of 1, 2, 5 times a power of ten that is not below raw.
double round_step(double raw) {
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0}) {
    if (m * power >= raw * (1 - 1e-9)) return m * power;
  }
  return 10 * power;
}

}  // namespace

Scale round_scale(double lo, double hi, int ticks, double least_span) {
  ticks = std::max(ticks, 1);
  // A value that is not a number, or a range past what doubles hold, has no
  // round steps: the unit range stands in, so that nothing below loops.
  if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(hi - lo) || !std::isfinite(least_span)) {
    lo = 0;
    hi = 1;
    least_span = 0;
  }
  if (!(hi - lo >= least_span)) {
    const double middle = 0.5 * (lo + hi);
    lo = middle - 0.5 * least_span;
    hi = middle + 0.5 * least_span;
  }
  double step = round_step((hi - lo) / ticks);
  if (!(step > 0) || !std::isfinite(step)) step = round_step(std::max(std::abs(hi), 1.0) / ticks);
  // Widening can add a step at each end; take the next step when that makes
  // too many. Each try at least doubles the step, so a few dozen end it.
  for (int tries = 0; tries < 64; ++tries) {
    const double wlo = std::floor(lo / step + 1e-9) * step;
    const double whi = std::ceil(hi / step - 1e-9) * step;
    if ((whi - wlo) / step <= ticks + 1 + 1e-9) return {wlo, whi, step};
    step = round_step(step * 1.01);
  }
  return {lo, hi, hi - lo};
}

Scale exact_scale(double lo, double hi, int ticks) {
  if (!std::isfinite(lo) || !std::isfinite(hi) || !(hi > lo) || !std::isfinite(hi - lo)) return round_scale(lo, hi, ticks, 0);
  return {lo, hi, round_step((hi - lo) / std::max(ticks, 1))};
}

std::vector<double> round_ticks(const Scale& s) {
  std::vector<double> t;
  const double first = std::ceil(s.lo / s.step - 1e-9);
  const double last = std::floor(s.hi / s.step + 1e-9);
  // A scale no round step fits (not finite, or ticks beyond counting) has none.
  if (!std::isfinite(first) || !std::isfinite(last) || last - first > kMostTicks) return t;
  const long count = static_cast<long>(last - first);
  for (long i = 0; i <= count; ++i) t.push_back((first + static_cast<double>(i)) * s.step + 0.0);  // + 0.0: no "-0" label
  return t;
}

int tick_decimals(double step) { return std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9))); }

}  // namespace brevantis
