#pragma once
// The working drawing of the common wall on one sheet: the wall seen from
// the coupler's top at a standard scale on A4 or A3 landscape (the first
// that holds it at the largest scale), the plate's outline with the guide's
// inside as hidden lines and its centre line, every hole numbered, ordinate
// dimensions of every hole's centre from datums A (the outside of the side
// wall, Y) and B (the plate's end, X), the hole table (number, X, Y,
// diameter and tolerance), notes, and the title block with the design's
// name, date, material, finish, thickness, units, scale and a scale bar.
// A design that cannot be made carries NOT FOR MANUFACTURE above the view
// and in the title block.

#include <string>

#include "drawing/sheet.hpp"
#include "drawing/wall_part.hpp"

namespace brevantis {

struct SheetInfo {
  std::string name;         // the design's name
  std::string description;  // "20 dB Chebyshev coupler, 7 pairs of holes"
  std::string date;         // "2024-03-07"
  std::string material;     // "ALUMINUM", or a resistivity
  std::string finish;       // "Ra 63 MICROINCH MAX INSIDE"
  bool not_for_manufacture = false;
  std::string part_number, revision, drawn, checked;  // blank fields when empty
  std::string thickness;    // the plate's, or empty on a sheet of another part
  std::string general_tolerance;  // empty: the unit's usual one
};

inline constexpr const char* kNotForManufacture = "NOT FOR MANUFACTURE";

Sheet wall_sheet(const WallPart& part, const SheetInfo& info);

}  // namespace brevantis
