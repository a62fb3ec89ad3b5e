// The aperture coupling model: the small-hole polarizabilities d^3/6
// (magnetic) and d^3/12 (electric) of a circular hole, excited by the TE10
// fields at the hole, with a finite-size factor tan(u)/u, the attenuation of
// the hole's lowest magnetic and electric modes through an effective wall
// thickness, and the squared centre fields replaced by their averages over
// the hole. The inverse mode is the exact inverse of the forward one for a
// wall of no thickness with every correction equal to 1.
//
// Every formula is evaluated in the order written, in single precision.

#include "synthesis/couplng.hpp"

#include <cmath>
#include <limits>

#include "state/constants.hpp"
#include "synthesis/wgfavg.hpp"

namespace brevantis {
namespace {

constexpr float kEta = 1.0f;  // wave impedance factor of the electric field

// The finite-size factor of a hole mode with cut-off wavelength lcut times
// its attenuation through the effective thickness teff. A mode that is not
// cut off (lcut beyond l0) gives no coupling, and an exponent of 86 or more
// gives 0 rather than an underflowing exponential.
float mode_factor(float lcut, float l0, float teff) {
  const float u = pi * lcut / (2.0f * l0);
  const float k = std::tan(u) / u;
  const float r = lcut / l0;
  const float below_cutoff = 1.0f - r * r;
  float term = 0.0f;
  if (!(below_cutoff < 0.0f)) {
    const float alpha = 2.0f * pi / lcut * std::sqrt(below_cutoff);
    const float e = alpha * teff;
    if (e < 86.0f) term = std::exp(-e);
  }
  return k * term;
}

}  // namespace

void couplng(const Blk3& geometry, float& cr, float& d, float& xx, float& by, float& bz, float lg0,
             int32_t icode) {
  const float a = geometry.a;
  const float lc10 = 2.0f * a;
  const float inv_lg0 = 1.0f / lg0;
  const float inv_lc10 = 1.0f / lc10;
  const float l0 = 1.0f / std::sqrt(inv_lg0 * inv_lg0 + inv_lc10 * inv_lc10);
  const float ak = 2.0f * pi / l0;
  float power = kEta * 0.25f * a * geometry.b * lc10 * lc10;
  power = power / (lg0 * l0);

  // Fields at the centre of the hole.
  const float thetax = 2.0f * pi * geometry.x / lc10;
  const float hx1 = std::sin(thetax) * (lc10 / lg0);
  const float hz1 = std::cos(thetax);
  const float ey1 = -(lg0 / l0) * kEta * hx1;

  if (icode <= 1) {
    // First estimate of the diameter. When denom is not positive the
    // electric term outweighs the magnetic ones and no positive diameter gives
    // the coupling: the estimate is then not a number.
    const float a13 = cr * (1.0f / geometry.pair);
    const float denom = hx1 * hx1 + hz1 * hz1 - 0.5f * (ey1 * ey1);
    const float top = power * 4.0f / ak * a13;
    if (denom > 0.0f) {
      d = std::pow(top * 6.0f / denom, 0.333333343f);
    } else {
      d = std::numeric_limits<float>::quiet_NaN();
    }
    return;
  }

  // Effective wall thickness for the electric and the magnetic mode.
  float aet = 0.0f;
  float amt = 0.0f;
  if (icode != 2 && geometry.t != 0.0f) {
    const float t = geometry.t;
    const float ratio = 2.0f * t / d;  // compared as stored, in single precision
    const float dby2 = d / 2.0f;
    if (ratio > 0.2f) {
      aet = 1.0102472f * t + 0.057913255f * dby2;
      amt = 1.0063748f * t + 0.081948861f * dby2;
    } else {
      aet = 1.3398464f * t - 0.0082267905f * dby2;
      amt = 1.4272931f * t - 0.002327301f * dby2;
    }
  }

  const float lch = 1.706f * d;
  const float kfcham = mode_factor(lch, l0, amt);
  const float lce = 1.3065f * d;
  const float kfceae = mode_factor(lce, l0, aet);

  float ey1p = 0.0f;
  float hx1p = 0.0f;
  float hz1p = 0.0f;
  wgfavg(a, geometry.x, d, kEta, ey1p, hx1p, hz1p, l0, lg0);
  const float hxave = hx1p / (hx1 * hx1);
  const float hzave = hz1p / (hz1 * hz1);
  const float eyave = ey1p / (ey1 * ey1);

  const float v = d * (d * d) / 6.0f;
  const float mx = v * kfcham * hxave;
  const float mz = v * kfcham * hzave;
  const float py = v * kfceae * eyave * 0.5f;

  const float s = ak / (2.0f * power);
  xx = s * mx * (hx1 * hx1);
  by = s * py * (ey1 * ey1);
  bz = -(s * mz * (hz1 * hz1));

  cr = (xx - by - bz) * 0.5f * geometry.pair;
}

}  // namespace brevantis
