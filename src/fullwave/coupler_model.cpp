#include "fullwave/coupler_model.hpp"

#include <algorithm>
#include <cmath>

namespace brevantis::fullwave {

namespace {
constexpr double kLightMmPerNs = 299.792458;  // mm/ns: c / (1 GHz) in mm
constexpr double kMmPerInch = 25.4;
}  // namespace

CouplerModel from_inches(double a, double b, double t, const std::vector<Hole>& holes) {
  CouplerModel m{a * kMmPerInch, b * kMmPerInch, t * kMmPerInch, {}};
  for (const Hole& h : holes) m.holes.push_back({h.z * kMmPerInch, h.x * kMmPerInch, h.diameter * kMmPerInch, h.square});
  return m;
}

double te10_cutoff_ghz(double a) { return kLightMmPerNs / (2 * a); }

double next_mode_cutoff_ghz(double a, double b) { return std::min(kLightMmPerNs / a, kLightMmPerNs / (2 * b)); }

double guide_wavelength(double a, double f_ghz) {
  const double lambda = kLightMmPerNs / f_ghz;
  const double r = te10_cutoff_ghz(a) / f_ghz;
  return lambda / std::sqrt(1 - r * r);
}

bool end_for_end_symmetric(const CouplerModel& m, double tol) {
  if (m.holes.empty()) return true;
  double lo = m.holes.front().z, hi = lo;
  for (const Hole& h : m.holes) {
    lo = std::min(lo, h.z);
    hi = std::max(hi, h.z);
  }
  const double mid2 = lo + hi;
  for (const Hole& h : m.holes) {
    const bool mirrored = std::any_of(m.holes.begin(), m.holes.end(), [&](const Hole& g) {
      return std::abs(g.z - (mid2 - h.z)) <= tol && std::abs(g.x - h.x) <= tol &&
             std::abs(g.diameter - h.diameter) <= tol;
    });
    if (!mirrored) return false;
  }
  return true;
}

}  // namespace brevantis::fullwave
