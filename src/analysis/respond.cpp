// The coupler's response at one frequency by even- and odd-mode analysis.
//
// In each mode one guide with its apertures is a two-port: the aperture
// elements (a series reactance in the even mode, a shunt susceptance in the
// odd mode) alternate with lossy guide sections, and each new factor
// multiplies the chain on the right, from the input end to the far end.
//
// The elements of each distinct aperture and the matrix of each distinct
// section are found once per frequency, then the chains are built aperture
// by aperture as before.

#include <cmath>

#include "analysis/port_values.hpp"
#include "analysis/sweep_plan.hpp"
#include "analysis/twoport.hpp"
#include "analysis/wglos.hpp"
#include "state/constants.hpp"

namespace brevantis {

namespace {

constexpr float eta = 1.0f;                 // wave impedance factor of the TE10 mode
constexpr float kInchNepers = 104.231995f;  // 12 * 8.686: dB per foot times inches to nepers

// The mode-circuit elements of one aperture: the even mode's series
// reactance and the odd mode's shunt susceptance.
struct Elements {
  float xx = 0;
  float bybz = 0;
};

Elements elements(const SweepPlan& plan, const ApertureShape& shape, const GuideWave& wave, float z0, float y0) {
  const float pair = plan.geometry.pair;
  float cr = 0.0f;  // the aperture's coupling: not used here
  float xx = 0.0f, by = 0.0f, bz = 0.0f;
  model_aperture(plan.geometry, shape, wave, cr, xx, by, bz);

  xx = 2.0f * xx * pair * z0;
  bz = 2.0f * bz * pair * y0;
  by = 2.0f * by * pair * y0;
  // The odd-mode susceptance keeps its sign: the electric term (by) and the
  // longitudinal magnetic term (bz <= 0) oppose each other, and whichever
  // wins decides whether the hole's wave leaves forward or backward. Taking
  // it always capacitive would swap the coupled and isolated waves of every
  // hole whose electric term wins (holes towards the guide centre).
  return {xx, by + bz};
}

}  // namespace

void respond(const SweepPlan& plan, float f, FrequencyResponse& out) {
  const Blk3& g = plan.geometry;
  const float l0 = speed / f;
  const float cut = l0 / (2.0f * g.a);
  const float lg0 = l0 / std::sqrt(1.0f - cut * cut);
  const float z0 = lg0 / l0 * eta;
  const float y0 = 1.0f / z0;

  GuideWave wave;
  guide_wave(g, lg0, wave);
  std::array<Elements, kMaxApertures> element;
  for (int32_t i = 0; i < plan.apertures; ++i) element[i] = elements(plan, plan.shape[i], wave, z0, y0);

  // The wall loss depends only on the frequency, the guide and the material,
  // so it is found once here for every section of this frequency.
  float ac = 0.0f;
  if (g.ntotal > 1) wglos(g.a, ac, g.b, f, plan.res, plan.sr);
  std::array<Abcd, kMaxApertures> section;
  for (int32_t i = 0; i < plan.spacings; ++i) {
    const float al = plan.spacing[i];
    const float sigma = al * ac / kInchNepers;
    const float theta = 2.0f * pi * al / lg0;
    xline(z0, theta, sigma, section[i]);
  }

  Abcd even = kIdentity, odd = kIdentity;
  Abcd even1 = kIdentity, odd1 = kIdentity;
  Abcd even2 = kIdentity, odd2 = kIdentity;
  for (int32_t k = 1; k <= g.ntotal; ++k) {
    const Elements& e = element[plan.aperture_of[k - 1]];
    // Even mode: series reactance, B = -j xx. Odd mode: shunt susceptance,
    // C = -j bybz.
    even2 = kIdentity;
    even2[3] = -e.xx;
    odd2 = kIdentity;
    odd2[5] = -e.bybz;

    if (k == 1) {
      even = even2;
      odd = odd2;
    } else {
      mmult(even, even1, even2);
      mmult(odd, odd1, odd2);
    }

    if (k < g.ntotal) {  // the guide section to the next aperture
      const Abcd& wg = section[plan.spacing_of[k - 1]];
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

void respond(DesignState& st, const ApertureArray& d, const ApertureArray& edge, const ApertureArray& al,
             float f, FrequencyResponse& out) {
  SweepPlan plan;
  plan_sweep(st, d, edge, al, plan);
  respond(plan, f, out);
  leave_last_edge_distance(st, edge);
}

}  // namespace brevantis
