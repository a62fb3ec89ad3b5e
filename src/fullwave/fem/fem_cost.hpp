#pragma once
// What a level of the finite elements will cost before it is meshed: its
// unknowns from the model's size, the memory a solve holds and the time of
// the sweep. Measured on a 0.25 in hole in WR-90 (one thread, degree 2):
// the guide about 8 cells a cube of its cell, each hole about 150 rim_cells
// cells (90 for a 0.25 in hole, 170 for the 20 dB example's), 7.1 unknowns a
// cell, a solve 1e-7 N^1.5 s on two threads; a solve's peak memory 0.4 GB
// and 16 KB an unknown at 50,000 unknowns, growing as N^1.25 (1.1 GB at
// 67,000, 4.4 GB at 200,000, 10.8 GB at 409,000).

#include "fullwave/coupler_model.hpp"
#include "fullwave/fem/fem_levels.hpp"
#include "fullwave/level_run.hpp"

namespace brevantis::fullwave::fem {

struct FemCost {
  long unknowns = 0;
  int problems = 0;  // symmetry classes
  int solves = 0;    // over all problems
  double memory_mb = 0;
  double seconds = 0;
};

// True when the holes are their own mirror image across the guide's centre line.
bool centre_line_symmetric(const CouplerModel& m, double tol);

// The solves of one problem's sweep over n frequencies.
int sweep_solves(std::size_t frequencies);

double solve_seconds(long unknowns, int threads);
double solve_memory_mb(long unknowns, int degree);

FemCost fem_cost(const CouplerModel& m, const VerifyBand& band, const FemLevel& level, int threads);

}  // namespace brevantis::fullwave::fem
