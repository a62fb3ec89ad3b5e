#include "analysis/wglos.hpp"

#include <cmath>

#include "state/constants.hpp"

namespace brevantis {

namespace {

constexpr float c = 11.802855f;  // speed of light, inches per nanosecond
constexpr float uo = 31.92f;     // permeability of free space, nanohenries per inch

}  // namespace

float surface_resistance(float f, float res, float sr) {
  const float om = 2.0f * pi * f;
  const float sd = std::sqrt(2.0f * res / om / uo);  // skin depth of a smooth wall
  float rs = std::sqrt(om * uo * res / 2.0f);
  // Roughness raises the surface resistance by up to a factor of two.
  rs = rs * (1.0f + 2.0f * std::atan(0.485f * sr / sd) / pi);
  return rs;
}

void wglos(float a, float& ac, float b, float f, float res, float sr) {
  ac = 0.0f;
  if (res == 0.0f) return;  // loss-free walls

  const float om = 2.0f * pi * f;
  const float rs = surface_resistance(f, res, sr);
  const float skin = 2.0f * rs / (om * uo);

  const float lc10 = 2.0f * a;
  const float wl = c / f;
  ac = pi * lc10 / (b * wl * wl) + pi / (a * a);
  const float ratio = lc10 / wl;
  const float scaled = 8.686f * ac;  // held in single precision before the division
  ac = scaled / std::sqrt(ratio * ratio - 1.0f);
  ac = ac * 12.0f * skin;
}

}  // namespace brevantis
