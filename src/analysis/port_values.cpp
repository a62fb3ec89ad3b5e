#include "analysis/port_values.hpp"

#include <cmath>

#include "state/constants.hpp"

namespace brevantis {

namespace {

constexpr float kDegrees = 180.0f / pi;  // taken in single precision
constexpr float kFloor = 1e-30f;         // smallest magnitude shown: 600 dB
constexpr float kVswrCap = 999.0f;

float magnitude(const Complex& v) { return std::sqrt(v.re * v.re + v.im * v.im); }
float degrees(const Complex& v) { return atn2(v.im, v.re) * kDegrees; }

Complex half_sum(const Complex& p, const Complex& q) { return {0.5f * (p.re + q.re), 0.5f * (p.im + q.im)}; }
Complex half_difference(const Complex& p, const Complex& q) {
  return {0.5f * (p.re - q.re), 0.5f * (p.im - q.im)};
}

float floored(float m) { return m < kFloor ? kFloor : m; }

}  // namespace

void port_values(const Complex& tauoe, const Complex& gamoe, const Complex& tauoo, const Complex& gamoo,
                 PortResponse& row) {
  const Complex input = half_sum(gamoe, gamoo);
  row.vswrp = degrees(input);
  const float g = magnitude(input);
  row.vswr = (1.0f + g) / (1.0f - g);
  // Only values above the cap are replaced: |G| = 1 gives infinity -> 999, while
  // a |G| a rounding above 1 gives a negative VSWR that is shown as it is.
  if (row.vswr > kVswrCap) row.vswr = kVswrCap;

  const Complex isolated = half_difference(gamoe, gamoo);
  row.iso = -20.0f * std::log10(floored(magnitude(isolated)));
  row.isop = degrees(isolated);

  const Complex coupled = half_difference(tauoe, tauoo);
  row.coup = -20.0f * std::log10(floored(magnitude(coupled)));
  row.coupp = degrees(coupled);

  const Complex thru = half_sum(tauoe, tauoo);
  row.loss = -20.0f * std::log10(magnitude(thru));
  row.lossp = degrees(thru);
}

}  // namespace brevantis
