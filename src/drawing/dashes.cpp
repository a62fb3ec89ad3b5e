#include "drawing/dashes.hpp"

#include <algorithm>
#include <cmath>

namespace brevantis {

void add_dashed(Sheet& s, Point a, Point b, double dash, double space, Layer layer, double dot) {
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  if (length <= 0) return;
  const double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
  for (double at = 0; at < length;) {
    const double end = std::min(length, at + dash);
    s.lines.push_back({{a.x + ux * at, a.y + uy * at}, {a.x + ux * end, a.y + uy * end}, layer});
    at = end + space;
    if (dot > 0 && at < length) {
      const double dot_end = std::min(length, at + dot);
      s.lines.push_back({{a.x + ux * at, a.y + uy * at}, {a.x + ux * dot_end, a.y + uy * dot_end}, layer});
      at = dot_end + space;
    }
  }
}

}  // namespace brevantis
