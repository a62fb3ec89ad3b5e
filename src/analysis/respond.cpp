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

#include "analysis/mode_elements.hpp"
#include "analysis/port_values.hpp"
#include "analysis/sweep_plan.hpp"
#include "analysis/twoport.hpp"
#include "analysis/wglos.hpp"
#include "state/constants.hpp"

namespace brevantis {

namespace {

constexpr float kInchNepers = 104.231995f;  // 12 * 8.686: dB per foot times inches to nepers

// The mode circuits of one aperture: in the even mode a series reactance
// (B = -j xx), in the odd mode a shunt susceptance (C = -j bybz); with a
// correction each in the middle of its own short length of guide.
struct Elements {
  Abcd even = kIdentity, odd = kIdentity;
  ModeCircuits circuits;  // as corrected (with a correction)
};

// The chain of a guide of phase theta (no loss) on either side of the element's.
Abcd between_lines(const Abcd& element, float z0, float theta) {
  Abcd line, half, whole;
  xline(z0, 0.5f * theta, 0.0f, line);
  mmult(half, line, element);
  mmult(whole, half, line);
  return whole;
}

Elements elements(const SweepPlan& plan, const ApertureShape& shape, const GuideWave& wave, float z0, float y0) {
  const ApertureTerms t = aperture_terms(plan.geometry, shape, wave, z0, y0);
  // The odd-mode susceptance keeps its sign: the electric term (by) and the
  // longitudinal magnetic term (bz <= 0) oppose each other, and whichever
  // wins decides whether the hole's wave leaves forward or backward. Taking
  // it always capacitive would swap the coupled and isolated waves of every
  // hole whose electric term wins (holes towards the guide centre).
  Elements e;
  if (plan.correction == nullptr) {
    e.even[3] = -t.xx;
    e.odd[5] = -(t.by + t.bz);
    return e;
  }
  const ModeCircuits c = plan.correction->corrected(plan.geometry, shape, wave, t, z0);
  e.circuits = c;
  // B = z z0, C = y / z0.
  e.even[2] = static_cast<float>(c.elements.z.real() * z0);
  e.even[3] = static_cast<float>(c.elements.z.imag() * z0);
  e.odd[4] = static_cast<float>(c.elements.y.real() / z0);
  e.odd[5] = static_cast<float>(c.elements.y.imag() / z0);
  e.even = between_lines(e.even, z0, static_cast<float>(c.even_phase));
  e.odd = between_lines(e.odd, z0, static_cast<float>(c.odd_phase));
  return e;
}

// A correction's change of the chain's waves (its apertures' interaction
// besides the TE10 wave), added to the chains' own.
void add_chain_change(const SweepPlan& plan, const std::array<Elements, kMaxApertures>& element, float f,
                      FrequencyResponse& out) {
  const Blk3& g = plan.geometry;
  std::array<PlacedAperture, kMaxApertures> placed;
  double z = 0;
  for (int32_t k = 1; k <= g.ntotal; ++k) {
    const int32_t i = plan.aperture_of[k - 1];
    placed[k - 1] = {element[i].circuits, plan.shape[i].d, plan.shape[i].x, z};
    if (k < g.ntotal) z += plan.spacing[plan.spacing_of[k - 1]];
  }
  const ChainChange c = plan.correction->chain_change(g, placed.data(), g.ntotal, f);
  const auto add = [](Complex& to, std::complex<double> by) {
    to = {static_cast<float>(to.re + by.real()), static_cast<float>(to.im + by.imag())};
  };
  add(out.gamoe, c.even_near);
  add(out.tauoe, c.even_thru);
  add(out.gamoo, c.odd_near);
  add(out.tauoo, c.odd_thru);
  add(out.far_even_change, c.even_far);
  add(out.far_odd_change, c.odd_far);
}

}  // namespace

void respond(const SweepPlan& plan, float f, FrequencyResponse& out) {
  const Blk3& g = plan.geometry;
  const ModeGuide m = mode_guide(g.a, f);
  const float lg0 = m.lg0, z0 = m.z0, y0 = m.y0;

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
    even2 = e.even;
    odd2 = e.odd;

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
  out.far_even_change = {};
  out.far_odd_change = {};
  if (plan.correction != nullptr && g.ntotal > 1) add_chain_change(plan, element, f, out);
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
