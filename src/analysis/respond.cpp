// The coupler's response at one frequency by even- and odd-mode analysis.
//
// In each mode one guide with its apertures is a two-port: the aperture
// elements (a series reactance in the even mode, a shunt susceptance in the
// odd mode) alternate with lossy guide sections, and each new factor
// multiplies the chain on the right, from the input end to the far end.

#include <cmath>

#include "analysis/port_values.hpp"
#include "analysis/rwgcfr.hpp"
#include "analysis/twoport.hpp"
#include "analysis/wglos.hpp"
#include "state/constants.hpp"
#include "synthesis/couplng.hpp"

namespace brevantis {

namespace {

constexpr float eta = 1.0f;                // wave impedance factor of the TE10 mode
constexpr float kInchNepers = 104.231995f;  // 12 * 8.686: dB per foot times inches to nepers
constexpr int32_t kWithWall = 3;           // aperture model with the wall thickness

}  // namespace

void respond(DesignState& st, const ApertureArray& d, const ApertureArray& edge, const ApertureArray& al,
             float f, FrequencyResponse& out) {
  Blk3& g = st.blk3;
  Abcd even = kIdentity, odd = kIdentity;
  Abcd even1 = kIdentity, odd1 = kIdentity;
  Abcd even2 = kIdentity, odd2 = kIdentity;
  Abcd wg = kIdentity;

  const float l0 = speed / f;
  const float cut = l0 / (2.0f * g.a);
  const float lg0 = l0 / std::sqrt(1.0f - cut * cut);
  const float z0 = lg0 / l0 * eta;
  const float y0 = 1.0f / z0;

  // The wall loss depends only on the frequency, the guide and the material,
  // so it is found once here for every section of this frequency.
  float ac = 0.0f;
  if (g.ntotal > 1) wglos(g.a, ac, g.b, f, st.blk2.res, st.blk2.sr);

  for (int32_t k = 1; k <= g.ntotal; ++k) {
    g.x = edge(k);
    float cr = 0.0f;  // the aperture's coupling: not used here
    float dk = d(k);
    float xx = 0.0f, by = 0.0f, bz = 0.0f;
    couplng(g, cr, dk, xx, by, bz, lg0, kWithWall);

    xx = 2.0f * xx * g.pair * z0;
    bz = 2.0f * bz * g.pair * y0;
    by = 2.0f * by * g.pair * y0;
    // The odd-mode susceptance keeps its sign: the electric term (by) and the
    // longitudinal magnetic term (bz <= 0) oppose each other, and whichever
    // wins decides whether the hole's wave leaves forward or backward. Taking
    // it always capacitive would swap the coupled and isolated waves of every
    // hole whose electric term wins (holes towards the guide centre).
    const float bybz = by + bz;

    // Even mode: series reactance, B = -j xx. Odd mode: shunt susceptance,
    // C = -j bybz.
    even2 = kIdentity;
    even2[3] = -xx;
    odd2 = kIdentity;
    odd2[5] = -bybz;

    if (k == 1) {
      even = even2;
      odd = odd2;
    } else {
      mmult(even, even1, even2);
      mmult(odd, odd1, odd2);
    }

    if (k < g.ntotal) {  // the guide section to the next aperture
      const float sigma = al(k) * ac / kInchNepers;
      const float theta = 2.0f * pi * al(k) / lg0;
      xline(z0, theta, sigma, wg);
      mmult(even1, even, wg);
      mmult(odd1, odd, wg);
    }
  }

  out.f = f;
  out.z0 = z0;
  out.even = even;
  out.odd = odd;
  wgtg(out.tauoe, out.gamoe, even, z0, z0);
  wgtg(out.tauoo, out.gamoo, odd, z0, z0);
  port_values(out.tauoe, out.gamoe, out.tauoo, out.gamoo, out.row);
  out.row.fmhz = 1000.0f * f;
}

}  // namespace brevantis
