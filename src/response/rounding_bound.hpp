#pragma once
// How far the rounding of a coupler's aperture dimensions can move its
// isolation and directivity. A stored report prints every diameter, edge
// distance and spacing to 0.0001 in, so each may be off by up to 0.00005 in
// from the coupler the console analysed; isolation rests on the cancellation
// of the holes' backward waves, and near its nulls such a change moves it by
// several dB.
//
// The bound is first order in the complex waves, which are smooth in the
// dimensions: at every frequency the isolated and coupled waves can move by
// at most the sum over the dimensions of |d wave / d dimension| times the
// half step, and the dB figures follow from those reaches exactly. A
// dimension moves by 5e-4 of itself at most, so the second-order terms are
// some thousand times smaller than the first. Each derivative is a central
// difference of two analyses, 2 (3 ntotal - 1) sweeps of the summary's
// frequencies in all: a few milliseconds at the usual 401 frequencies. A
// longer sweep takes the derivatives at kReachFrequencies of its
// frequencies and the line between them elsewhere, so that neither the work
// nor the memory grows with it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "response/coupler_input.hpp"
#include "response/export_case.hpp"
#include "response/export_sweep.hpp"

namespace brevantis {

// The most frequencies the derivatives are taken at.
inline constexpr std::size_t kReachFrequencies = 401;

// Half the 0.0001 in a report prints its dimensions to, inches.
inline constexpr double kFourDecimalRounding = 0.00005;

// Whether every diameter, edge distance and spacing holds at most four
// decimals of an inch: a stored report always, and an aperture file typed
// from one. A file of nine significant digits, as brevantis-design writes,
// holds four only by a chance of about one in ten thousand per dimension.
bool holds_four_decimals(const CouplerInput& in);

struct RoundingBound {
  double half_step = kFourDecimalRounding;  // inches
  // The largest wave the rounding can add at the isolated port, dB below the
  // input wave.
  double isolated_reach = 0;
  // The most the isolation at one of the frequencies can move (dB), and
  // where, over the frequencies where the isolated wave cannot cancel.
  double isolation = 0;
  float isolation_f = 0;  // GHz
  // The frequencies near the nulls of isolation, where the isolated wave can
  // cancel entirely and the isolation move without bound, and the least
  // isolation among them (dB).
  std::size_t null_count = 0;
  double null_isolation = 0;
  // How far the worst directivity over the frequencies can fall and rise (dB).
  // None when a wave can vanish entirely.
  std::optional<double> directivity_fall, directivity_rise;
};

// The bound over the coupler's response at `points` (their frequencies, not
// empty), every dimension moved by up to half_step; the analyses run on jobs
// threads.
RoundingBound rounding_bound(const ExportCase& c, const std::vector<SweepPoint>& points, int32_t jobs,
                             double half_step = kFourDecimalRounding);

}  // namespace brevantis
