#include "state/popular_guides.hpp"

#include <cmath>

namespace brevantis {

const PopularGuide* popular_guide_of(float a, float b) {
  constexpr float kPrinted = 0.00005f;  // half the last digit of F8.4
  for (const PopularGuide& g : kPopularGuides) {
    if (std::fabs(a - g.wgsize[2]) <= kPrinted && std::fabs(b - g.wgsize[3]) <= kPrinted) return &g;
  }
  return nullptr;
}

}  // namespace brevantis
