#include "calibration/hole_interaction.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "calibration/complex_solve.hpp"
#include "calibration/wall_modes.hpp"

namespace brevantis::calibration {

namespace {

using cd = std::complex<double>;
// What a hole answers to, at its centre: the normal electric field e_y, the
// tangential magnetic field h_x and h_z, and the magnetic field's gradient
// over it that drives its quadrupole, q_c = -(dh_x/dx - dh_z/dz) / 4 and
// q_s = -(dh_z/dx + dh_x/dz) / 4 (the magnetic potential's second harmonic).
constexpr int kChannels = 5, kFirstGradient = 3;
using Field = std::array<cd, kChannels>;

constexpr double kPi = 3.14159265358979323846;
constexpr std::complex<double> kJ{0.0, 1.0};
// Modes whose coupling between two apertures is below this share of a
// uniform field's are left out there (the coupling is that times the
// holes' own scattering, a tenth or less).
constexpr double kNegligible = 1e-6;
constexpr int kMostIndex = 80;
// The holes' near fields beyond their dipoles and quadrupoles, as one
// factor on every evanescent mode's coupling: calibrated with the
// quadrupole's share below on the engine's two equal holes and pairs at a
// few spacings (data/two-hole-runs.json, scripts/two_hole_runs.py), where
// the two make the interaction's error (the two holes' coupling error less
// the one's alone) least.
constexpr double kNearFieldFactor = 1.24;
// A round hole's magnetic quadrupole per unit gradient of the potential's
// second harmonic is 128 r^5 / 45 in a thin screen, its dipole per unit
// field 8 r^3 / 3: the quadrupole is 16 r^2 / 15 of the dipole.
constexpr double kThinScreenQuadrupole = 16.0 / 15.0;
// Its share in the walls of the couplers (thick enough that the hole's
// second mode, TE21, decays faster through it than TE11, and the electric
// dipole's own next term left out): calibrated with the near-field factor
// above on the two-hole runs.
constexpr double kQuadrupoleShare = 0.45;

// A negligible coupling's weight: 0 at kNegligible rising smoothly (with
// continuous slope) to 1 at ten times it, so that the response does not
// jump where a mode comes into reach as the holes grow (a tuning's
// differences would see the step).
double fade_in(double coupling) {
  const double t = std::log10(coupling / kNegligible);
  if (t >= 1) return 1;
  return t * t * (3 - 2 * t);
}

// How each dipole (and the quadrupole) radiates towards +z and -z: c = sum
// of sign * strength * field.
constexpr std::array<double, kChannels> kForward{1, 1, -1, 1, -1}, kBackward{1, -1, -1, -1, -1};
// The -z wave's fields against the +z wave's.
constexpr std::array<double, kChannels> kReversed{1, -1, 1, -1, 1};
// A pair's second hole at a - x: the fields of the modes a pair excites
// (m odd) there against the first hole's (the gradient's q_c changes sign
// with h_z, q_s keeps it with h_x).
constexpr std::array<double, kChannels> kMirrored{1, 1, -1, -1, 1};

// sin and cos of m pi x / a at an aperture's holes.
struct CrossGuide {
  double sin_first = 0, cos_first = 1, sin_second = 0, cos_second = 1;
};

CrossGuide cross_guide(int m, const ChainAperture& p, double a) {
  const double u = m * kPi / a;
  return {std::sin(u * p.x), std::cos(u * p.x), std::sin(u * (a - p.x)), std::cos(u * (a - p.x))};
}

// The +z wave's channels at a hole (d/dz is -gamma; the x-derivatives are
// the cross-guide factors', s = sin and c = cos of m pi x / a).
Field fields_at(const GuideMode& g, double a, double b, double s, double c) {
  const WallField f = wall_field(g, a, b, s, c);
  const double kx = g.m * kPi / a;
  // h_x goes across the guide as sin, h_z as cos.
  const cd dhx_dx = wall_field(g, a, b, 1.0, 0.0).hx * kx * c, dhz_dx = -wall_field(g, a, b, 0.0, 1.0).hz * kx * s;
  return {f.ey, f.hx, f.hz, -(dhx_dx + g.gamma * f.hz) / 4.0, -(dhz_dx - g.gamma * f.hx) / 4.0};
}

// A mode's fields at an aperture: at its (first) hole, and summed over its
// holes with the mirror's signs.
struct AtAperture {
  Field at, summed;
};

AtAperture at_aperture(const GuideMode& g, const ChainAperture& p, const CrossGuide& x, double a, double b) {
  AtAperture r;
  r.at = fields_at(g, a, b, x.sin_first, x.cos_first);
  r.summed = r.at;
  if (p.pair) {
    const Field other = fields_at(g, a, b, x.sin_second, x.cos_second);
    for (int s = 0; s < kChannels; ++s) r.summed[s] += kMirrored[s] * other[s];
  }
  return r;
}

// An aperture alone in the TE10 wave, its dipoles of the strengths given
// (electric, and magnetic for both x and z, the quadrupole's that share of
// the magnetic one) reacting on their own wave: its reflection and
// transmission.
std::array<cd, 2> alone(cd electric, cd magnetic, const AtAperture& te10, double quadrupole) {
  const Field strength{electric, magnetic, magnetic, quadrupole * magnetic, quadrupole * magnetic};
  std::vector<cd> m(kChannels * kChannels, 0.0), r(kChannels);
  for (int t = 0; t < kChannels; ++t) {
    m[(kChannels + 1) * t] = 1.0;
    r[t] = te10.at[t];
    for (int src = 0; src < kChannels; ++src) {
      const cd c = strength[src] * te10.summed[src];
      m[kChannels * t + src] -= 0.5 * (kForward[src] * c + kBackward[src] * c * kReversed[t]) * te10.at[t];
    }
  }
  if (!solve_in_place(m, r, kChannels, 1)) return {cd(0.0), cd(1.0)};
  cd reflection = 0.0, transmission = 1.0;
  for (int s = 0; s < kChannels; ++s) {
    reflection += kBackward[s] * strength[s] * te10.summed[s] * r[s];
    transmission += kForward[s] * strength[s] * te10.summed[s] * r[s];
  }
  return {reflection, transmission};
}

// The dipoles' strengths of an aperture, per unit local field, that give
// its own scattering in the mode: the part of its wave scattered equally
// both ways is the electric and the longitudinal magnetic dipole's, the
// part of opposite sign the transverse magnetic dipole's, and their own
// wave's reaction on them is taken out (by Newton's method from the
// strengths without it), so that the coupled apertures stay lossless.
Field strengths(const ChainAperture& p, const AtAperture& te10, int mode, double quadrupole) {
  Field sq{};
  for (int s = 0; s < kChannels; ++s) sq[s] = te10.at[s] * te10.at[s] * (p.pair ? 2.0 : 1.0);
  const cd r = p.reflection[mode], t = p.transmission[mode];
  cd magnetic = 0.5 * (t - 1.0 - r) / (sq[1] + quadrupole * sq[3]);
  cd electric = (0.5 * (t - 1.0 + r) + magnetic * (sq[2] + quadrupole * sq[4])) / sq[0];
  for (int step = 0; step < 20; ++step) {
    const std::array<cd, 2> w = alone(electric, magnetic, te10, quadrupole);
    const cd f0 = w[0] - r, f1 = w[1] - t;
    if (std::abs(f0) + std::abs(f1) < 1e-14) break;
    // The response is analytic in the strengths: a complex step per unknown.
    const double he = 1e-7 * std::max(std::abs(electric), 1e-12), hm = 1e-7 * std::max(std::abs(magnetic), 1e-12);
    const std::array<cd, 2> we = alone(electric + he, magnetic, te10, quadrupole),
                            wm = alone(electric, magnetic + hm, te10, quadrupole);
    const cd j00 = (we[0] - w[0]) / he, j10 = (we[1] - w[1]) / he, j01 = (wm[0] - w[0]) / hm, j11 = (wm[1] - w[1]) / hm;
    const cd det = j00 * j11 - j01 * j10;
    if (std::abs(det) == 0.0) break;
    electric -= (j11 * f0 - j01 * f1) / det;
    magnetic -= (j00 * f1 - j10 * f0) / det;
  }
  return {electric, magnetic, magnetic, quadrupole * magnetic, quadrupole * magnetic};
}

// A guide mode as the apertures see it: its fields at each, and each
// aperture's response to it against the TE10 wave's.
struct SeenMode {
  GuideMode mode;
  std::vector<AtAperture> at;
  std::vector<double> response;
  double widest_response = 1;
};

struct Scatterers {
  std::size_t count = 0;
  double a = 0, b = 0, k = 0, beta = 0;
  const ChainAperture* p = nullptr;
  std::vector<Field> strength;  // each aperture's, in the mode solved
  SeenMode te10;
  cd te10_norm;
};

// Adds mode g's coupling from every aperture to every other to the system
// matrix (unknowns: the local channels, fields and gradient, at each
// aperture's first hole).
void add_mode(const Scatterers& s, const SeenMode& seen, std::vector<cd>& m) {
  const std::size_t n = kChannels * s.count;
  const GuideMode& g = seen.mode;
  const std::vector<AtAperture>& at = seen.at;
  const bool evanescent = g.gamma.real() > 0;
  // Beyond this the mode's coupling is negligible (the apertures are in order along z).
  const double reach = evanescent ? (-std::log(kNegligible) + 2.0 * std::log(std::max(seen.widest_response, 1.0))) /
                                        g.gamma.real()
                                  : HUGE_VAL;
  const cd norm = s.te10_norm / g.norm;
  for (std::size_t i = 0; i < s.count; ++i) {
    // What aperture i radiates into the mode towards +z and towards -z.
    Field forth, back;
    for (int src = 0; src < kChannels; ++src) {
      const cd c = norm * s.strength[i][src] * at[i].summed[src];
      forth[src] = kForward[src] * c;
      back[src] = kBackward[src] * c;
    }
    const auto couple = [&](std::size_t j) {
      const double dz = s.p[j].z - s.p[i].z;
      if (std::fabs(dz) > reach) return false;
      cd decay;
      if (evanescent) {
        const double coupling = std::exp(-g.gamma.real() * std::fabs(dz)) * seen.response[i] * seen.response[j];
        if (coupling < kNegligible) return true;
        decay = coupling * fade_in(coupling);
      } else {
        decay = std::exp(-g.gamma * std::fabs(dz));
      }
      const Field& c = dz > 0 ? forth : back;
      for (int t = 0; t < kChannels; ++t) {
        const cd f = (dz > 0 ? at[j].at[t] : kReversed[t] * at[j].at[t]) * decay;
        for (int src = 0; src < kChannels; ++src) m[(kChannels * j + t) * n + kChannels * i + src] -= c[src] * f;
      }
      return true;
    };
    for (std::size_t j = i + 1; j < s.count && couple(j); ++j) {
    }
    for (std::size_t j = i; j-- > 0 && couple(j);) {
    }
    if (!evanescent) {
      // The TE10 wave's own reaction on the dipoles that radiate it: the mean
      // of the waves either side of the aperture. (The evanescent modes' own
      // reaction is in the dipoles' strengths.)
      for (int t = 0; t < kChannels; ++t) {
        for (int src = 0; src < kChannels; ++src) {
          m[(kChannels * i + t) * n + kChannels * i + src] -=
              0.5 * (forth[src] + back[src] * kReversed[t]) * at[i].at[t];
        }
      }
    }
  }
}

// The scatterers' near-end and far-end reflections and their transmission,
// with the modes given (TE10 always).
ModeChange respond(const Scatterers& s, const std::vector<SeenMode>& modes) {
  const std::size_t n = kChannels * s.count;
  thread_local std::vector<cd> m, r;
  m.assign(n * n, 0.0);
  r.assign(n * 2, 0.0);
  for (std::size_t i = 0; i < n; ++i) m[i * n + i] = 1.0;
  add_mode(s, s.te10, m);
  for (const SeenMode& seen : modes) add_mode(s, seen, m);
  const double length = s.p[s.count - 1].z;
  for (std::size_t j = 0; j < s.count; ++j) {
    for (int t = 0; t < kChannels; ++t) {
      // The TE10 wave from the near end and from the far end.
      const std::size_t row = (kChannels * j + t) * 2;
      r[row] = s.te10.at[j].at[t] * std::exp(-kJ * s.beta * s.p[j].z);
      r[row + 1] = kReversed[t] * s.te10.at[j].at[t] * std::exp(-kJ * s.beta * (length - s.p[j].z));
    }
  }
  ModeChange out;
  if (!solve_in_place(m, r, n, 2)) return out;
  out.thru = std::exp(-kJ * s.beta * length);
  for (std::size_t j = 0; j < s.count; ++j) {
    cd back_near = 0.0, forth_near = 0.0, forth_far = 0.0;
    for (int t = 0; t < kChannels; ++t) {
      const cd w = s.strength[j][t] * s.te10.at[j].summed[t];
      back_near += kBackward[t] * w * r[(kChannels * j + t) * 2];
      forth_near += kForward[t] * w * r[(kChannels * j + t) * 2];
      forth_far += kForward[t] * w * r[(kChannels * j + t) * 2 + 1];
    }
    out.near += back_near * std::exp(-kJ * s.beta * s.p[j].z);
    out.thru += forth_near * std::exp(-kJ * s.beta * (length - s.p[j].z));
    out.far += forth_far * std::exp(-kJ * s.beta * (length - s.p[j].z));
  }
  return out;
}

}  // namespace

std::array<ModeChange, 2> evanescent_change(const ChainAperture* p, std::size_t count, double a, double b,
                                            double k) {
  if (count < 2) return {};
  Scatterers s;
  s.count = count;
  s.a = a;
  s.b = b;
  s.k = k;
  s.p = p;
  const double reach = -std::log(kNegligible);
  double nearest = p[1].z - p[0].z, widest = 0;
  bool pairs = true;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) nearest = std::min(nearest, p[i].z - p[i - 1].z);
    widest = std::max(widest, p[i].radius);
    pairs = pairs && p[i].pair;
  }
  // A mode's coupling falls as exp(-alpha dz) and its weight over the
  // holes grows at most as exp(n pi / b * 2 r): the nearest apertures and
  // the largest hole bound which modes matter.
  const int most_m = std::min(kMostIndex, static_cast<int>(reach * a / (kPi * nearest)) + 1);
  const double web = std::max(nearest - 2 * widest, 0.0);
  const int most_n = web > 0 ? std::min(kMostIndex, static_cast<int>(reach * b / (kPi * web)) + 1) : kMostIndex;
  std::vector<std::vector<CrossGuide>> across(static_cast<std::size_t>(most_m) + 1);
  for (int m = 0; m <= most_m; ++m) {
    for (std::size_t i = 0; i < count; ++i) across[m].push_back(cross_guide(m, p[i], a));
  }
  const auto seen_mode = [&](const GuideMode& g) {
    SeenMode seen;
    seen.mode = g;
    for (std::size_t i = 0; i < count; ++i) seen.at.push_back(at_aperture(g, p[i], across[g.m][i], a, b));
    return seen;
  };
  s.te10 = seen_mode(guide_mode(ModeKind::te, 1, 0, a, b, k));
  s.te10.response.assign(count, 1.0);
  s.te10_norm = s.te10.mode.norm;
  s.beta = s.te10.mode.gamma.imag();
  std::vector<SeenMode> modes;
  std::vector<double> response(count), quadrupole_ratio(count);
  for (int n = 0; n <= most_n; ++n) {
    // The modes' variation over a hole: q . q = k^2 - (n pi / b)^2 (TE10's is k^2).
    const double q2 = k * k - (n * kPi / b) * (n * kPi / b);
    double widest_response = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const double r = p[i].radius, dipoles = hole_response(q2, r), te10_dipoles = hole_response(k * k, r);
      response[i] = std::sqrt(kNearFieldFactor) * dipoles / te10_dipoles;
      widest_response = std::max(widest_response, response[i]);
      // The quadrupole's own answer to the variation, against the dipoles'.
      quadrupole_ratio[i] = quadrupole_response(q2, r) / quadrupole_response(k * k, r) / (dipoles / te10_dipoles);
    }
    for (int m = pairs ? 1 : 0; m <= most_m; m += pairs ? 2 : 1) {  // a pair excites only the modes odd in m
      if (n == 0 && m <= 1) continue;
      const GuideMode te = guide_mode(ModeKind::te, m, n, a, b, k);
      if (te.cutoff2 <= k * k) continue;  // not evanescent
      // Past this the higher m decay faster still.
      if (std::exp(-te.gamma.real() * nearest) * widest_response * widest_response < kNegligible) break;
      for (const ModeKind kind : {ModeKind::te, ModeKind::tm}) {
        if (kind == ModeKind::tm && (m == 0 || n == 0)) continue;
        SeenMode seen = seen_mode(kind == ModeKind::te ? te : guide_mode(kind, m, n, a, b, k));
        seen.response = response;
        seen.widest_response = widest_response;
        for (std::size_t i = 0; i < count; ++i) {
          for (int ch = kFirstGradient; ch < kChannels; ++ch) {
            seen.at[i].at[ch] *= quadrupole_ratio[i];
            seen.at[i].summed[ch] *= quadrupole_ratio[i];
          }
        }
        modes.push_back(std::move(seen));
      }
    }
  }
  // Each quadrupole's strength per unit gradient against its magnetic
  // dipole's per unit field (both as the TE10 wave sees them).
  std::vector<double> quadrupole(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double r = p[i].radius;
    quadrupole[i] =
        kQuadrupoleShare * kThinScreenQuadrupole * r * r * quadrupole_response(k * k, r) / hole_response(k * k, r);
  }
  std::array<ModeChange, 2> change;
  for (int mode = 0; mode < 2; ++mode) {
    s.strength.clear();
    for (std::size_t i = 0; i < count; ++i) s.strength.push_back(strengths(p[i], s.te10.at[i], mode, quadrupole[i]));
    const ModeChange all = respond(s, modes);
    const ModeChange te10_alone = respond(s, {});
    change[mode] = {all.near - te10_alone.near, all.thru - te10_alone.thru, all.far - te10_alone.far};
  }
  return change;
}

}  // namespace brevantis::calibration
