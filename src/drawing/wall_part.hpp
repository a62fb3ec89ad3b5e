#pragma once
// The common wall as the machine shop makes it, in the drawing's unit: a
// plate as wide as the guide's outside (the inside width plus a side wall at
// each side) and as long as the holes plus half a guide width at each end,
// every hole numbered along the guide (a pair's hole nearer the datum side
// first) and placed from the datum:
//   X from the plate's end (datum B), along the guide;
//   Y from the outside of the side wall (datum A), across it.
// The side walls are taken as thick as the common wall, as in a standard
// guide's tubing. Every length is rounded to the decimals the tolerances call
// for, and the drawing, the hole table and the solid model all use the
// rounded values, so the three agree exactly.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "drawing/wall_layout.hpp"

namespace brevantis {

// The tolerances written on the drawing, inches (+-).
struct ShopTolerances {
  double diameter = 0.001;
  double position = 0.002;
};

struct PartHole {
  int32_t number = 0;    // 1, 2, ... along the guide
  int32_t aperture = 0;  // the aperture of the dimensional report
  double x = 0, y = 0;   // centre from datums B and A
  double diameter = 0;
  int32_t partner = 0;   // the other hole of a pair; 0 in one row
  double coupling = 0;   // the voltage coupling coefficient the hole realises
};

struct WallPart {
  LengthUnit unit = LengthUnit::inch;
  int32_t decimals = 4;                     // of every length on the drawing
  double length = 0, width = 0;             // the plate
  double side_wall = 0;                     // each side wall's thickness
  double guide_width = 0, guide_height = 0; // inside, of each guide
  double wall = 0;                          // the common wall's thickness
  double diameter_tolerance = 0, position_tolerance = 0;  // +-
  std::vector<PartHole> holes;

  double centre_line() const { return width / 2.0; }  // Y of the guide's centre line
};

// A tolerance as a round number of the drawing's unit: as it is when it has
// two significant digits or fewer (0.001 in, 0.05 mm), else the largest of 1,
// 2 or 5 times a power of ten not above it, so a converted tolerance is never
// looser than asked (0.001 in is 0.02 mm, 0.002 in 0.05 mm).
double round_tolerance(double tolerance);

// Decimals for a tolerance: one digit finer than the tolerance's first
// significant digit, so rounding takes at most a twentieth of it; at least
// 3 in inches and 2 in mm, at most 6 and 5.
int32_t decimals_for(double tolerance, LengthUnit unit);

// The plate's extent about the holes, inches: from its end to the first
// hole's near edge and from the last hole's far edge to its other end, and
// each side wall's thickness; none: half the guide's width at each end and
// side walls as thick as the common wall.
struct PlateFrame {
  double lead_in = 0, lead_out = 0, side_wall = 0;
};

// The part of a layout (inches) in the unit.
WallPart wall_part(const WallLayout& w, LengthUnit unit, const ShopTolerances& tolerances,
                   const std::optional<PlateFrame>& frame = std::nullopt);

// A length in the part's decimals, as written on the sheet and in the table.
std::string length_text(const WallPart& part, double value);

}  // namespace brevantis
