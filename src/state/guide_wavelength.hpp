#pragma once
// Guide wavelength of the TE10 mode at frequency f (GHz): lambda over
// sqrt(1 - (lambda/lc10)^2) with lambda = speed/f, every step in single
// precision.

#include <cmath>

#include "state/constants.hpp"

namespace brevantis {

inline float guide_wavelength(float f, float lc10) {
  const float l = speed / f;
  const float r = l / lc10;
  return l / std::sqrt(1.0f - r * r);
}

}  // namespace brevantis
