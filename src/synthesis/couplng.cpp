// The aperture coupling model: the small-hole polarizabilities d^3/6
// (magnetic) and d^3/12 (electric) of a circular hole, excited by the TE10
// fields at the hole, with a finite-size factor tan(u)/u, the attenuation of
// the hole's lowest magnetic and electric modes through an effective wall
// thickness, and the squared centre fields replaced by their averages over
// the hole. The inverse mode is the exact inverse of the forward one for a
// wall of no thickness with every correction equal to 1.
//
// Every formula is evaluated in the order written, in single precision; a
// value computed ahead (in the guide wave or the aperture shape) is the same
// single-precision value the formula would compute in place.

#include "synthesis/couplng.hpp"

#include <cmath>
#include <limits>

#include "state/constants.hpp"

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

// The angle across the guide of the aperture centre.
float centre_angle(const Blk3& geometry) { return 2.0f * pi * geometry.x / (2.0f * geometry.a); }

// Fields at the centre of the hole.
struct CentreFields {
  float hx1 = 0, hz1 = 0, ey1 = 0;
};
CentreFields centre_fields(float sin_thetax, float cos_thetax, const GuideWave& w) {
  CentreFields c;
  c.hx1 = sin_thetax * w.lc10_by_lg0;
  c.hz1 = cos_thetax;
  c.ey1 = -w.lg0_by_l0 * kEta * c.hx1;
  return c;
}

}  // namespace

void guide_wave(const Blk3& geometry, float lg0, GuideWave& w) {
  const float a = geometry.a;
  w.lc10 = 2.0f * a;
  const float inv_lg0 = 1.0f / lg0;
  const float inv_lc10 = 1.0f / w.lc10;
  w.l0 = 1.0f / std::sqrt(inv_lg0 * inv_lg0 + inv_lc10 * inv_lc10);
  w.ak = 2.0f * pi / w.l0;
  w.power = kEta * 0.25f * a * geometry.b * w.lc10 * w.lc10;
  w.power = w.power / (lg0 * w.l0);
  w.lc10_by_lg0 = w.lc10 / lg0;
  w.lg0_by_l0 = lg0 / w.l0;
  field_wave(a, kEta, w.l0, lg0, w.field);
}

void shape_aperture(const Blk3& geometry, float d, int32_t icode, ApertureShape& s) {
  s.d = d;
  s.x = geometry.x;
  const float thetax = centre_angle(geometry);
  s.sin_thetax = std::sin(thetax);
  s.cos_thetax = std::cos(thetax);

  // Effective wall thickness for the electric and the magnetic mode.
  s.aet = 0.0f;
  s.amt = 0.0f;
  if (icode != 2 && geometry.t != 0.0f) {
    const float t = geometry.t;
    const float ratio = 2.0f * t / d;  // compared as stored, in single precision
    const float dby2 = d / 2.0f;
    if (ratio > thick_wall_ratio) {
      s.aet = 1.0102472f * t + 0.057913255f * dby2;
      s.amt = 1.0063748f * t + 0.081948861f * dby2;
    } else {
      s.aet = 1.3398464f * t - 0.0082267905f * dby2;
      s.amt = 1.4272931f * t - 0.002327301f * dby2;
    }
  }

  s.lch = 1.706f * d;
  s.lce = 1.3065f * d;
  s.v = d * (d * d) / 6.0f;
  field_lattice(geometry.a, geometry.x, d, s.lattice);
}

void model_aperture(const Blk3& geometry, const ApertureShape& s, const GuideWave& w, float& cr, float& xx,
                    float& by, float& bz) {
  const CentreFields c = centre_fields(s.sin_thetax, s.cos_thetax, w);
  const float kfcham = mode_factor(s.lch, w.l0, s.amt);
  const float kfceae = mode_factor(s.lce, w.l0, s.aet);

  float ey1p = 0.0f;
  float hx1p = 0.0f;
  float hz1p = 0.0f;
  field_means(s.lattice, w.field, ey1p, hx1p, hz1p);
  const float hxave = hx1p / (c.hx1 * c.hx1);
  const float hzave = hz1p / (c.hz1 * c.hz1);
  const float eyave = ey1p / (c.ey1 * c.ey1);

  const float mx = s.v * kfcham * hxave;
  const float mz = s.v * kfcham * hzave;
  const float py = s.v * kfceae * eyave * 0.5f;

  const float scale = w.ak / (2.0f * w.power);
  xx = scale * mx * (c.hx1 * c.hx1);
  by = scale * py * (c.ey1 * c.ey1);
  bz = -(scale * mz * (c.hz1 * c.hz1));

  cr = (xx - by - bz) * 0.5f * geometry.pair;
}

void couplng(const Blk3& geometry, float& cr, float& d, float& xx, float& by, float& bz, float lg0,
             int32_t icode) {
  GuideWave w;
  guide_wave(geometry, lg0, w);

  if (icode <= 1) {
    // First estimate of the diameter. When denom is not positive the
    // electric term outweighs the magnetic ones and no positive diameter gives
    // the coupling: the estimate is then not a number.
    const float thetax = centre_angle(geometry);
    const CentreFields c = centre_fields(std::sin(thetax), std::cos(thetax), w);
    const float a13 = cr * (1.0f / geometry.pair);
    const float denom = c.hx1 * c.hx1 + c.hz1 * c.hz1 - 0.5f * (c.ey1 * c.ey1);
    const float top = w.power * 4.0f / w.ak * a13;
    if (denom > 0.0f) {
      d = std::pow(top * 6.0f / denom, 0.333333343f);
    } else {
      d = std::numeric_limits<float>::quiet_NaN();
    }
    return;
  }

  ApertureShape s;
  shape_aperture(geometry, d, icode, s);
  model_aperture(geometry, s, w, cr, xx, by, bz);
}

}  // namespace brevantis
