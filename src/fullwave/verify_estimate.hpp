#pragma once
// The best estimate of a coupler's matrix from the runs of a verification,
// and the uncertainty of what it shows, at each frequency.
//
// Coupling. With runs at two cell sizes or more, the zero-cell estimate
// (extrapolation) over the placements' mean at each cell size; with one cell
// size (one level at its two placements), the mean of the runs, uncertain by
// their spread (which does not hold the staircase's bias).
//
// Isolation and return loss are small differences of waves (they fall into
// cancellation nulls and onto the reflection floor of the matched ends), for
// which a straight line in the cell size means nothing: they are the base
// run's (the finest level at placement 0), uncertain by the largest change
// to any other run at the two finest cell sizes.
//
// Directivity is isolation less coupling, uncertain by the sum of theirs.
// It is resolved where it lies clear of the reflection floor and its
// uncertainty is small (kResolvedDirectivityDb, kResolvedUncertaintyDb).
//
// The best matrix is the base run's with the coupled entries (S31, S13, S24,
// S42) scaled to the estimated coupling: every figure of the estimate is
// what that matrix gives.

#include <vector>

#include "fullwave/level_run.hpp"

namespace brevantis::fullwave {

// The straight guide's reflection the extraction shows (dB below the
// incident wave): the floor under return loss, and, through the thru wave
// reflected at the far end and coupled back, under directivity.
inline constexpr double kReflectionFloorDb = 55;
// Directivity up to the floor less 10 dB (the floor's wave then moves the
// isolated wave by at most about 3 dB) with an uncertainty of at most 3 dB.
inline constexpr double kResolvedDirectivityDb = kReflectionFloorDb - 10;
inline constexpr double kResolvedUncertaintyDb = 3;

struct Figure {
  double value = 0;  // dB
  double uncertainty = 0;
};

struct FullWavePoint {
  Matrix s;  // the best estimate
  Figure coupling, isolation, directivity, return_loss;  // dB, positive
  bool directivity_resolved = false;
};

// Figures of one matrix, dB: -20 log10 of |S31|, |S41|, |S11|.
double coupling_db(const Matrix& s);
double isolation_db(const Matrix& s);
double return_loss_db(const Matrix& s);

// Needs at least one run, every run at the same frequencies.
std::vector<FullWavePoint> verify_estimate(const std::vector<LevelResult>& runs);

}  // namespace brevantis::fullwave
