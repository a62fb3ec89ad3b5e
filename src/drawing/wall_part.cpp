#include "drawing/wall_part.hpp"

#include <algorithm>
#include <cmath>

#include "text/number_text.hpp"

namespace brevantis {

namespace {

double rounded(double v, int32_t decimals) {
  const double step = std::pow(10.0, decimals);
  return std::round(v * step) / step;
}

}  // namespace

double round_tolerance(double v) {
  if (!(v > 0) || !std::isfinite(v)) return v;
  const double decade = std::pow(10.0, std::floor(std::log10(v)) - 1);  // v / decade is from 10 to 100
  const double digits = v / decade;
  if (std::fabs(digits - std::round(digits)) < 1e-6) return std::round(digits) * decade;
  // 1, 2 or 5 times a power of ten, the largest not above it.
  double best = 0;
  for (const double m : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0}) {
    if (m * decade <= v * (1 + 1e-9)) best = m * decade;
  }
  return best;
}

int32_t decimals_for(double tolerance, LengthUnit unit) {
  const bool mm = unit == LengthUnit::mm;
  const int32_t fewest = mm ? 2 : 3, most = mm ? 5 : 6;
  if (!(tolerance > 0) || !std::isfinite(tolerance)) return most;
  const auto first_digit = static_cast<int32_t>(std::ceil(-std::log10(tolerance) - 1e-9));
  return std::clamp(first_digit + 1, fewest, most);
}

WallPart wall_part(const WallLayout& w, LengthUnit unit, const ShopTolerances& tolerances,
                   const std::optional<PlateFrame>& frame) {
  WallPart p;
  const double k = per_inch(unit);
  p.unit = unit;
  p.diameter_tolerance = round_tolerance(tolerances.diameter * k);
  p.position_tolerance = round_tolerance(tolerances.position * k);
  p.decimals = decimals_for(std::min(p.diameter_tolerance, p.position_tolerance), unit);
  const auto r = [&](double inches) { return rounded(inches * k, p.decimals); };
  p.guide_width = r(w.a);
  p.guide_height = r(w.b);
  p.wall = r(w.t);
  p.side_wall = frame ? r(frame->side_wall) : p.wall;
  p.width = p.guide_width + 2.0 * p.side_wall;

  const double lead_in = frame ? frame->lead_in : w.a / 2.0, lead_out = frame ? frame->lead_out : w.a / 2.0;
  const double first_radius = w.holes.empty() ? 0.0 : w.holes.front().diameter / 2.0;
  const double x0 = lead_in + first_radius;  // hole 1's centre from the plate's end
  p.length = frame ? r(lead_in + w.length + lead_out) : r(2.0 * lead_in + w.length);
  int32_t number = 0;
  for (const WallHole& h : w.holes) {
    PartHole hole;
    hole.number = ++number;
    hole.aperture = h.position;
    hole.x = r(x0 + h.z);
    hole.y = rounded(p.side_wall + h.x * k, p.decimals);
    hole.diameter = r(h.diameter);
    hole.coupling = h.coupling;
    p.holes.push_back(hole);
  }
  // The two holes of a pair share their aperture.
  for (std::size_t i = 1; i < p.holes.size(); ++i) {
    if (p.holes[i].aperture == p.holes[i - 1].aperture) {
      p.holes[i].partner = p.holes[i - 1].number;
      p.holes[i - 1].partner = p.holes[i].number;
    }
  }
  return p;
}

std::string length_text(const WallPart& part, double value) { return fixed(value, part.decimals); }

}  // namespace brevantis
