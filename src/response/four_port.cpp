#include "response/four_port.hpp"

namespace brevantis {

namespace {

Complex half_sum(const Complex& p, const Complex& q) { return {0.5f * (p.re + q.re), 0.5f * (p.im + q.im)}; }
Complex half_difference(const Complex& p, const Complex& q) { return {0.5f * (p.re - q.re), 0.5f * (p.im - q.im)}; }

}  // namespace

Complex far_end_reflection(const Abcd& chain, float z0) {
  // Seen from port 2 a reciprocal two-port has the chain matrix [D B; C A].
  const Abcd reversed{chain[6], chain[7], chain[2], chain[3], chain[4], chain[5], chain[0], chain[1]};
  Complex tau, gamma;
  wgtg(tau, gamma, reversed, z0, z0);
  return gamma;
}

void four_port(const FrequencyResponse& r, FourPort& s) {
  Complex s22e = far_end_reflection(r.even, r.z0);
  Complex s22o = far_end_reflection(r.odd, r.z0);
  // A correction's change, when there is one (adding a zero would turn a -0 into a +0).
  const auto add = [](Complex& to, const Complex& by) {
    if (by.re != 0.0f || by.im != 0.0f) to = {to.re + by.re, to.im + by.im};
  };
  add(s22e, r.far_even_change);
  add(s22o, r.far_odd_change);
  const Complex near = half_sum(r.gamoe, r.gamoo);                  // S11 = S44
  const Complex far = half_sum(s22e, s22o);                         // S22 = S33
  const Complex thru = half_sum(r.tauoe, r.tauoo);                  // along one guide
  const Complex coupled = half_difference(r.tauoe, r.tauoo);        // to the far end of the other guide
  const Complex near_isolated = half_difference(r.gamoe, r.gamoo);  // S41 = S14
  const Complex far_isolated = half_difference(s22e, s22o);         // S32 = S23
  s = {{{near, thru, coupled, near_isolated},
        {thru, far, far_isolated, coupled},
        {coupled, far_isolated, far, thru},
        {near_isolated, coupled, thru, near}}};
}

}  // namespace brevantis
