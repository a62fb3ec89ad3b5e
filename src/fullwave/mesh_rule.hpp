#pragma once
// The mesh rule of the full-wave model and where its planes stand.
//
// Near every hole a uniform lattice of cells `hole cell` = (smallest hole
// diameter) / hole_cells wide in x and z, reaching two cells beyond the hole,
// with the hole's centre on a line (placement 0) or midway between two
// (placement 0.5) at every level, so that the staircase of each hole is the
// same shape at every level; wall_cells through the common wall, whose faces
// are grid lines; up to per_wavelength cells per guide wavelength at the top
// frequency elsewhere; between them cells that grow by at most 1.3 per cell.
// The guides' cross-section is mirror-symmetric about the wall's mid-plane.
//
// Along z from the low end: a perfectly matched layer (kPmlCells cells),
// the excitation plane of the low end, the measurement plane of ports 1 and
// 4, the holes far enough beyond for the next mode to have decayed by
// kDecayDb at the top frequency, and the same mirrored at the high end.

#include <string>
#include <vector>

#include "fullwave/coupler_model.hpp"

namespace brevantis::fullwave {

struct MeshLevel {
  std::string name;
  double hole_cells = 8;       // cells across the smallest hole
  int wall_cells = 2;          // cells through the common wall
  double per_wavelength = 20;  // cells per guide wavelength at the top frequency, away from the holes
  double placement = 0;        // 0: hole centres on lines; 0.5: midway between two
};

// The named levels: coarse, fine, xfine, xxfine, 12, 16, 20 and 24 cells
// across the smallest hole. The counts are multiples of four: the lattice
// then has lines through the hole's centre, its half radius and its rim at
// every level, and the mean of the two placements falls on a straight line
// in the cell size within a few hundredths of a dB for a single round hole;
// counts between them stray from that line (a hole 10 to 15 cells across
// couples up to 1.6 dB less than it says, 18 or 22 cells 0.1 to 0.2 dB). The wall has about a third as many cells as the
// hole; the guide elsewhere 20 per wavelength at every level, so that the
// levels differ only near the holes. Empty name: no such level.
MeshLevel named_level(const std::string& name);

inline constexpr int kPmlCells = 8;
inline constexpr double kDecayDb = 40;

struct ModelGrid {
  std::vector<double> x, y, z;  // mm
  double hole_cell = 0;         // the lattice's cell near the holes
  // Along z:
  double excite_low = 0, excite_high = 0;  // excitation planes (port 1 or 4; port 2 or 3)
  double probe_low = 0, probe_high = 0;    // measurement planes
  double probe_cell = 0;                   // the uniform cell there
  double ref_low = 0, ref_high = 0;        // reference planes: the first and the last hole's centre
  double smallest_cell = 0;
  long cells() const {
    return static_cast<long>(x.size() - 1) * static_cast<long>(y.size() - 1) * static_cast<long>(z.size() - 1);
  }
};

// The grid for the coupler over the band f_low..f_high (GHz).
ModelGrid model_grid(const CouplerModel& m, const MeshLevel& level, double f_low, double f_high);

}  // namespace brevantis::fullwave
