#pragma once
// Tuning a coupler against the full analysis: the diameters (kept
// symmetric), the common edge distance and the common spacing move so that
//   directivity: the worst in-band directivity is as high as it goes;
//   flatness:    the coupling's spread over the band (most minus least) is
//                as small as it goes, the worst directivity no lower than
//                a floor (the starting coupler's unless one is given);
// always with the mean coupling within a tolerance of the target and every
// hole buildable (diameters and webs of metal, hard constraints).
//
// A gradient method (SLSQP) works on the minimax form: the worst ratio of
// isolated to coupled amplitude, or the coupling's extremes, become bounds
// carried as extra variables, and every band frequency adds a smooth
// constraint against them.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "tuning/band_metrics.hpp"
#include "tuning/buildability.hpp"
#include "tuning/coupler.hpp"
#include "tuning/tuning_variables.hpp"

namespace brevantis::tuning {

enum class TuneObjective { directivity, flatness };

struct TuneSettings {
  TuneObjective objective = TuneObjective::directivity;
  float target_coupling = 20.0f;     // dB, positive
  float coupling_tolerance = 0.1f;   // dB either side of the target, for the band's mean
  // dB: the flatness tuning's floor on the worst directivity; none, the
  // starting coupler's.
  std::optional<float> min_directivity;
  // dB added to the model's coupling and directivity at each band frequency
  // (empty: none): the model corrected to a full-wave result, as the space
  // mapping's flatness steps tune it.
  struct Correction {
    std::vector<double> coupling, directivity;
  } correction;
  FreeQuantities free;
  ShopLimits limits;
  int32_t max_steps = 600;  // optimiser evaluations
  int32_t threads = 0;      // 0: every core
  // When given, told the points the optimiser has asked for (of max_steps).
  std::function<void(int32_t)> progress;
  // When set from elsewhere (a user's interrupt), the optimiser stops at its
  // next step and the tuning returns what it has.
  const std::atomic<bool>* stop = nullptr;
};

struct TuneResult {
  Coupler coupler;  // the tuned coupler, or the start when no better one was found
  BandMetrics before, after;
  // The mean coupling is within its tolerance and every hole is buildable.
  bool meets_constraints = false;
  int32_t steps = 0;      // points the optimiser asked for
  int64_t analyses = 0;   // band analyses, differences included
};

// The best coupler the optimiser visited that meets the constraints (for
// flatness, also the directivity bound); when none does, where it stopped.
TuneResult tune(const Coupler& start, const Band& band, const TuneSettings& settings);

// Whether the coupler's band metrics and layout meet the tuning's constraints.
bool meets_constraints(const Coupler& c, const BandMetrics& m, const TuneSettings& settings);

}  // namespace brevantis::tuning
