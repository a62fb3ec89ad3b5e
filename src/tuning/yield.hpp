#pragma once
// The share of Monte Carlo trials that meet the requirements, with its
// Wilson score interval (Wilson 1927), which stays inside 0 to 1 and is
// honest at 0 and at every trial passing, where the plain normal interval
// collapses to a point.

#include <cstdint>
#include <optional>
#include <vector>

#include "tuning/band_metrics.hpp"

namespace brevantis::tuning {

struct Requirements {
  // Coupling at every band frequency within coupling +- coupling_limit (dB).
  std::optional<float> coupling, coupling_limit;
  std::optional<float> min_directivity;  // dB, the worst in the band
  std::optional<float> max_vswr;         // the worst in the band
};

bool meets(const BandMetrics& m, const Requirements& r);

struct YieldEstimate {
  int32_t passed = 0, trials = 0;
  double share = 0;      // passed / trials
  double low = 0, high = 0;  // the interval at `confidence`
  double confidence = 0.95;
};

// The Wilson interval of passed out of trials (trials > 0), two-sided, at 95 %.
YieldEstimate wilson_interval(int32_t passed, int32_t trials);

YieldEstimate yield_of(const std::vector<BandMetrics>& trials, const Requirements& r);

}  // namespace brevantis::tuning
