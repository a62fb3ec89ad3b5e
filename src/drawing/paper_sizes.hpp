#pragma once
// The papers and standard scales the sheets are laid out on.

#include "drawing/wall_layout.hpp"

namespace brevantis {

struct Paper {
  const char* name;
  double width, height;  // landscape, mm
};
inline constexpr Paper kPapers[] = {{"A4", 297, 210}, {"A3", 420, 297}};

// The standard scales, largest first: paper length per true length.
struct Scale {
  const char* name;
  double ratio;
};
inline constexpr Scale kScales[] = {{"50:1", 50}, {"20:1", 20}, {"10:1", 10},  {"5:1", 5},     {"2:1", 2},
                                    {"1:1", 1},   {"1:2", 0.5}, {"1:5", 0.2},  {"1:10", 0.1}, {"1:20", 0.05},
                                    {"1:50", 0.02}};

inline double unit_mm(LengthUnit u) { return u == LengthUnit::mm ? 1.0 : 25.4; }

}  // namespace brevantis
