#pragma once
// A realistic design for the synthesis tests: WR-90 guide (0.9 by 0.4 inch,
// common wall 0.05 inch) over 8.2 to 12.4 GHz, and the corrected coupling
// coefficients of an n-aperture array at a midband coupling factor, as the
// electrical synthesis forms them; and the aperture model's forward results.

#include <cmath>
#include <cstdint>
#include <vector>

#include "state/constants.hpp"
#include "state/design_state.hpp"
#include "state/driver_vars.hpp"
#include "state/guide_wavelength.hpp"
#include "synthesis/couplng.hpp"
#include "synthesis/cvcc.hpp"

namespace brevantis::testing {

struct Band {
  float lg1 = 0;  // guide wavelength at the lowest frequency
  float lg2 = 0;  // at the highest
  float lg0 = 0;  // design guide wavelength
  float x = 0;    // edge distance suggested for flat coupling
};

inline Band wr90_band() {
  const float a = 0.9f;
  const float lc10 = 2.0f * a;
  Band band;
  band.lg1 = guide_wavelength(8.2f, lc10);
  band.lg2 = guide_wavelength(12.4f, lc10);
  const float qwave = 0.5f * band.lg1 * band.lg2 / (band.lg1 + band.lg2);
  band.lg0 = 4.0f * qwave;
  const float fc10 = speed / lc10;
  const float fg0 = speed * std::sqrt(1.0f / (band.lg0 * band.lg0) + 1.0f / (lc10 * lc10));
  const float r = fg0 / fc10;
  band.x = (a / pi) * std::atan(1.0f / std::sqrt(r * r - 1.0f));
  return band;
}

// The aperture model's forward results at diameter d.
struct Circuit {
  float cr = 0, xx = 0, by = 0, bz = 0;
};

inline Circuit forward(const Blk3& g, float d, float lg0, int32_t icode) {
  Circuit c;
  couplng(g, c.cr, d, c.xx, c.by, c.bz, lg0, icode);
  return c;
}

inline Blk3 wr90_geometry(float pair, float t = 0.05f) {
  Blk3 g;
  g.a = 0.9f;
  g.b = 0.4f;
  g.t = t;
  g.x = wr90_band().x;
  g.pair = pair;
  return g;
}

// Corrected voltage coupling coefficients of one array of n apertures
// (icvcc 1 Chebyshev, 2 binomial) for a midband coupling of coup dB.
inline std::vector<float> corrected_targets(int32_t n, float coup, int32_t icvcc, const Band& band) {
  CoefficientTable ar;
  cvcc(n, band.lg1, band.lg2, ar, icvcc);
  ApertureArray arp;
  float total = 0;
  composite_step(ar, n, 1, 0, 0, n, arp, total);

  const float temp = -(std::fabs(coup) / 20.0f);
  const float truekv = std::pow(10.0f, temp);
  float tot1 = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const float cr = arp(i) * truekv / total;
    const float t1 = cr / std::sqrt(1.0f - cr * cr);
    tot1 = tot1 + std::atan(t1);
  }
  float corect = std::sin(tot1);
  corect = truekv - corect;
  corect = corect + truekv;
  std::vector<float> crp;
  for (int32_t i = 1; i <= n; ++i) crp.push_back(arp(i) * corect / total);
  return crp;
}

}  // namespace brevantis::testing
