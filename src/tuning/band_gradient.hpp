#pragma once
// The band response of a coupler at a point of its tuning variables, and its
// derivatives by central differences. The 2n + 1 analyses are independent
// and run in parallel; each is the same sequence of single-precision
// operations whatever thread runs it, so the result does not depend on the
// number of threads.
//
// The analysis rounds to single precision, so the step is a compromise: the
// table's amplitudes carry a relative rounding of some 1e-7 and the
// isolated wave is a thousandth of the coupled one, so a step of 1e-4 inch
// (a change of about 1e-3 in each hole's coupling) keeps the rounding below
// 1 % of a derivative while the curvature error stays smaller still.

#include <atomic>
#include <cstdint>
#include <vector>

#include "tuning/band_metrics.hpp"
#include "tuning/tuning_variables.hpp"

namespace brevantis::tuning {

inline constexpr double kDifferenceStep = 1e-4;  // inches

struct BandSample {
  std::vector<BandPoint> points;  // at the point itself
  BandMetrics metrics;
  // Row-major, one row per frequency and one column per variable (empty when
  // no derivatives were asked for): d ratio / d v and d coupling_db / d v.
  std::vector<double> ratio_slope, coupling_slope;
};

class BandGradient {
 public:
  BandGradient(const Coupler& start, const TuningVariables& vars, const Band& band, int32_t threads,
               double step = kDifferenceStep);

  // The response at v, with its derivatives when `slopes`.
  void sample(const std::vector<double>& v, bool slopes, BandSample& out);
  // When set from elsewhere (a user's interrupt), the analyses not yet begun
  // are skipped and the sample is to be discarded.
  void stop_with(const std::atomic<bool>* stop) { stop_ = stop; }
  // The coupler at v.
  Coupler coupler_at(const std::vector<double>& v) const;
  const std::vector<float>& frequencies() const { return f_; }
  std::size_t frequency_count() const { return f_.size(); }
  int64_t analyses() const { return analyses_; }

 private:
  Coupler start_;
  TuningVariables vars_;
  std::vector<float> f_;
  int32_t threads_;
  double h_;  // the difference step, inches
  std::vector<Coupler> scratch_;                 // one per worker
  std::vector<std::vector<BandPoint>> runs_;     // one per analysis
  int64_t analyses_ = 0;
  const std::atomic<bool>* stop_ = nullptr;
};

}  // namespace brevantis::tuning
