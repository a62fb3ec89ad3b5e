#pragma once
// The estimate at zero cell size from runs at several cell sizes. A round
// hole on a Cartesian grid is a staircase, whose error is first order in the
// cell size, so the values are fitted by a straight line v = v0 + k h (least
// squares, every sample one point) and v0 is the estimate. Its uncertainty is
// the largest of
//   - the half-width of the fit's 95 % interval for v0 (Student's t with the
//     samples less two degrees of freedom), which holds the scatter about
//     the line,
//   - the change of v0 when the coarsest cell size is left out, which shows
//     how far the values are from first-order behaviour, and
//   - the change of v0 when the line is fitted in h^(2/3) instead of h (the
//     order a hole's right-angled rim can leave the grid with, which runs at
//     these sizes cannot tell from the first: a square opening the grid
//     holds exactly converges as v0 + a h^(2/3) + b h, its v0 between the
//     two lines' values, bench/fullwave_square_hole),
//   - the change of v0 when the line is fitted in h^(1/3): the terms above
//     claimed 0.36 to 0.48 dB for a 0.25 in hole that the conformal finite
//     elements put 1.2 to 1.4 dB away, its runs rising towards that answer
//     more slowly than h^(2/3); this term, 1.5 to 1.9 dB there, covers it,
//   - and the whole step from the finest cell size's mean to v0.

#include <vector>

namespace brevantis::fullwave {

struct CellSample {
  double cell = 0;  // the cell size near the holes
  double value = 0;
};

struct ZeroCellEstimate {
  double value = 0;
  double uncertainty = 0;
  double slope = 0;  // per unit cell size
};

// Needs samples at two cell sizes at least.
ZeroCellEstimate zero_cell_estimate(const std::vector<CellSample>& samples);

// Student's t at 97.5 % for n degrees of freedom (n >= 1).
double student_t975(int n);

}  // namespace brevantis::fullwave
