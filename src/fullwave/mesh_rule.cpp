#include "fullwave/mesh_rule.hpp"

#include <algorithm>
#include <cmath>

#include "fullwave/mesh_lines.hpp"

namespace brevantis::fullwave {

namespace {

constexpr double kGrowth = 1.3;
constexpr double kLightMmPerNs = 299.792458;
constexpr double kPi = 3.14159265358979323846;
// Lattice cells beyond the hole's edge.
constexpr double kLatticeMargin = 2;
// Cells of the largest size between the end of the matched layer and the
// excitation, and between the excitation and the measurement plane.
constexpr int kExciteGap = 2;
constexpr int kProbeGap = 3;

double smallest_diameter(const CouplerModel& m) {
  double d = m.holes.empty() ? m.b / 2 : m.holes.front().diameter;
  for (const Hole& h : m.holes) d = std::min(d, h.diameter);
  return d;
}

// Distance (mm) over which the slowest evanescent mode falls by kDecayDb at f GHz.
double decay_distance(const CouplerModel& m, double f) {
  const double fc = next_mode_cutoff_ghz(m.a, m.b);
  const double span = std::sqrt(std::max(fc * fc - f * f, 1e-6));
  const double alpha = 2 * kPi * span / kLightMmPerNs;  // Np/mm
  return std::min(kDecayDb / 8.685889638 / alpha, 6 * guide_wavelength(m.a, f));
}

std::vector<double> mirrored(const std::vector<double>& half, double centre) {
  std::vector<double> lines = half;
  for (auto it = half.rbegin(); it != half.rend(); ++it) {
    const double image = 2 * centre - *it;
    if (image - lines.back() > 1e-9) lines.push_back(image);
  }
  return lines;
}

}  // namespace

MeshLevel named_level(const std::string& name) {
  if (name == "coarse") return {"coarse", 12, 4, 20, 0};
  if (name == "fine") return {"fine", 16, 5, 20, 0};
  if (name == "xfine") return {"xfine", 20, 7, 20, 0};
  if (name == "xxfine") return {"xxfine", 24, 8, 20, 0};
  return {};
}

ModelGrid model_grid(const CouplerModel& m, const MeshLevel& level, double f_low, double f_high) {
  ModelGrid g;
  const double h = smallest_diameter(m) / level.hole_cells;
  const double wall_cell = m.t / level.wall_cells;
  const double smax = std::min({guide_wavelength(m.a, f_high) / level.per_wavelength, m.a / 10, m.b / 5});
  g.hole_cell = h;
  const double closest = 0.5 * std::min(h, wall_cell);

  // x: the side walls and every hole's lattice.
  std::vector<FixedLine> fx{{0, smax}, {m.a, smax}};
  for (const Hole& hole : m.holes) {
    const double reach = hole.diameter / 2 + kLatticeMargin * h;
    const double lo = std::max(hole.x - reach, closest), hi = std::min(hole.x + reach, m.a - closest);
    const std::vector<FixedLine> l = lattice(hole.x, h, level.placement, lo, hi);
    fx.insert(fx.end(), l.begin(), l.end());
  }
  g.x = axis_lines(fx, smax, kGrowth, closest);

  // y: the first guide up to the wall's mid-plane, then its mirror image.
  std::vector<FixedLine> fy{{0, smax}};
  const double near_cell = std::min(h, smax);
  const double reach = smallest_diameter(m) / 2;
  for (int k = 0; k * near_cell < reach; ++k) fy.push_back({m.b - k * near_cell, near_cell});
  fy.front().cell = smax;
  for (int k = 0; 2 * k <= level.wall_cells; ++k) fy.push_back({m.b + k * wall_cell, wall_cell});
  // An odd count leaves one cell across the mid-plane, its own mirror image.
  const double mid = m.b + m.t / 2;
  std::vector<double> half = axis_lines(fy, smax, kGrowth, closest);
  g.y = mirrored(half, mid);

  // z: the matched layers, excitations and measurement planes at both ends
  // on uniform cells of the largest size, the holes' lattices between.
  double first = m.holes.empty() ? 0 : m.holes.front().z, last = first;
  double first_edge = first, last_edge = last;
  for (const Hole& hole : m.holes) {
    first = std::min(first, hole.z);
    last = std::max(last, hole.z);
    first_edge = std::min(first_edge, hole.z - hole.diameter / 2);
    last_edge = std::max(last_edge, hole.z + hole.diameter / 2);
  }
  const double distance = std::max(decay_distance(m, f_high), guide_wavelength(m.a, f_low) / 4);
  const int end_cells = kPmlCells + kExciteGap + kProbeGap;
  g.ref_low = first;
  g.ref_high = last;
  g.probe_low = first_edge - distance;
  g.probe_high = last_edge + distance;
  g.probe_cell = smax;
  g.excite_low = g.probe_low - kProbeGap * smax;
  g.excite_high = g.probe_high + kProbeGap * smax;
  std::vector<FixedLine> fz;
  // Uniform up to a cell beyond the last voltage plane.
  for (int k = 0; k <= end_cells + 3; ++k) {
    fz.push_back({g.probe_low - (kProbeGap + kExciteGap + kPmlCells - k) * smax, smax});
    fz.push_back({g.probe_high + (kProbeGap + kExciteGap + kPmlCells - k) * smax, smax});
  }
  for (const Hole& hole : m.holes) {
    const double r = hole.diameter / 2 + kLatticeMargin * h;
    const std::vector<FixedLine> l = lattice(hole.z, h, level.placement, hole.z - r, hole.z + r);
    fz.insert(fz.end(), l.begin(), l.end());
  }
  g.z = axis_lines(fz, smax, kGrowth, closest);

  g.smallest_cell = smax;
  for (const std::vector<double>* axis : {&g.x, &g.y, &g.z}) {
    for (size_t k = 1; k < axis->size(); ++k) g.smallest_cell = std::min(g.smallest_cell, (*axis)[k] - (*axis)[k - 1]);
  }
  return g;
}

}  // namespace brevantis::fullwave
