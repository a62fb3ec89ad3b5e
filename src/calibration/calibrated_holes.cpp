#include "calibration/calibrated_holes.hpp"

#include <algorithm>
#include <cmath>

#include "calibration/cubic_weights.hpp"
#include "calibration/hole_interaction.hpp"
#include "state/constants.hpp"
#include "synthesis/couplng.hpp"

namespace brevantis::calibration {

namespace {

constexpr int32_t kWithWall = 3;  // the aperture model with the wall thickness
constexpr std::complex<double> kJ{0.0, 1.0};
// The classical model's effective wall thickness changes formula at this
// T/d, a kink in its waves that the excess over them has too (of the other
// sign, the engine's waves being smooth): a node of the calibration's T/d
// axis there breaks the interpolation.
constexpr double kThickWallAt = 0.5 * static_cast<double>(thick_wall_ratio);

HoleWaves operator-(const HoleWaves& p, const HoleWaves& q) {
  return {p.reflected - q.reflected, p.thru - q.thru, p.coupled - q.coupled, p.isolated - q.isolated};
}
HoleWaves operator*(double s, const HoleWaves& p) {
  return {s * p.reflected, s * p.thru, s * p.coupled, s * p.isolated};
}
HoleWaves& operator+=(HoleWaves& p, const HoleWaves& q) {
  p.reflected += q.reflected, p.thru += q.thru, p.coupled += q.coupled, p.isolated += q.isolated;
  return p;
}

// Beyond the axis' ends by more than a hundredth of its span: nearer, the
// edge's value is as good as any.
bool outside(const std::vector<double>& axis, double v) {
  const double slack = 0.01 * (axis.back() - axis.front());
  return v < axis.front() - slack || v > axis.back() + slack;
}

}  // namespace

double place_of(double d, double x, double a, bool pair) {
  const double centre = std::min(x, a - x);  // a single hole past the centre line is its mirror image
  const double far = pair ? a / 2 - d / 2 : a / 2;
  return (centre - d / 2) / (far - d / 2);
}

double centre_of(double d, double place, double a, bool pair) {
  const double far = pair ? a / 2 - d / 2 : a / 2;
  return d / 2 + place * (far - d / 2);
}

ModeCircuits circuits_of(const HoleWaves& w) {
  // Each mode's reflection and transmission: the even mode's the sums of
  // guide one's waves and guide two's, the odd mode's their differences.
  // A series z between guide of phase theta: reflection z/(2 + z) e^-j theta,
  // transmission 2/(2 + z) e^-j theta; a shunt y: -y/(2 + y) and 2/(2 + y).
  const std::complex<double> even_r = w.reflected + w.isolated, even_t = w.thru + w.coupled;
  const std::complex<double> odd_r = w.reflected - w.isolated, odd_t = w.thru - w.coupled;
  ModeCircuits c;
  c.elements.z = kJ * (2.0 * even_r / even_t).imag();
  c.elements.y = kJ * (-2.0 * odd_r / odd_t).imag();
  c.even_phase = std::arg((2.0 / (2.0 + c.elements.z)) / even_t);
  c.odd_phase = std::arg((2.0 / (2.0 + c.elements.y)) / odd_t);
  return c;
}

HoleWaves waves_of(const ModeCircuits& c) {
  const std::complex<double> z = c.elements.z, y = c.elements.y;
  const std::complex<double> even = std::exp(-kJ * c.even_phase) / (2.0 + z);
  const std::complex<double> odd = std::exp(-kJ * c.odd_phase) / (2.0 + y);
  const std::complex<double> even_r = z * even, even_t = 2.0 * even, odd_r = -y * odd, odd_t = 2.0 * odd;
  return {0.5 * (even_r + odd_r), 0.5 * (even_t + odd_t), 0.5 * (even_t - odd_t), 0.5 * (even_r - odd_r)};
}

double classical_size(const ApertureTerms& t, float z0) {
  return std::fabs(static_cast<double>(t.xx)) / z0 +
         (std::fabs(static_cast<double>(t.by)) + std::fabs(static_cast<double>(t.bz))) * z0;
}

ClassicalHole classical_hole(float a, float b, float t, float pair, float d, float x, float f) {
  Blk3 g;
  g.a = a;
  g.b = b;
  g.t = t;
  g.x = x;
  g.pair = pair;
  g.ntotal = 1;
  ApertureShape shape;
  shape_aperture(g, d, kWithWall, shape);
  const ModeGuide m = mode_guide(a, f);
  GuideWave wave;
  guide_wave(g, m.lg0, wave);
  return {aperture_terms(g, shape, wave, m.z0, m.y0), m.z0};
}

CalibratedHoles::CalibratedHoles(CalibrationTable table) : table_(std::move(table)) {
  for (const GuideBlock& block : table_.guides) {
    b_a_.push_back(block.b / block.a);
    const float a = static_cast<float>(block.a), b = static_cast<float>(block.b);
    const float fc = speed / (2.0f * a);
    for (int kind = 0; kind < 2; ++kind) {
      const bool pair = kind == 1;
      const WaveGrid& g = pair ? block.pair : block.one;
      std::vector<HoleWaves>& at = at_[kind].emplace_back(g.coupled.size());
      for (std::size_t i = 0; i < g.d_a.size(); ++i) {
        const double d = g.d_a[i] * a;
        for (std::size_t j = 0; j < g.place.size(); ++j) {
          const double x = centre_of(d, g.place[j], a, pair);
          for (std::size_t k = 0; k < g.t_d.size(); ++k) {
            for (std::size_t l = 0; l < g.f_fc.size(); ++l) {
              const std::size_t n = g.of(i, j, k, l);
              const ClassicalHole c =
                  classical_hole(a, b, static_cast<float>(g.t_d[k] * d), pair ? 2.0f : 1.0f, static_cast<float>(d),
                                 static_cast<float>(x), static_cast<float>(g.f_fc[l]) * fc);
              const HoleWaves engine{g.reflected[n], g.thru[n], g.coupled[n], g.isolated[n]};
              const HoleWaves model = waves_of({normalised(c.terms, c.z0)});
              at[n] = (1.0 / classical_size(c.terms, c.z0)) * (engine - model);
            }
          }
        }
      }
    }
  }
}

HoleFit CalibratedHoles::fit(const Blk3& geometry, const ApertureShape& shape, double f_fc) const {
  HoleFit h;
  h.pair = geometry.pair > 1.5f;
  const double a = geometry.a, d = shape.d;
  h.d_a = d / a;
  h.place = place_of(d, shape.x, a, h.pair);
  h.t_d = geometry.t / d;
  h.f_fc = f_fc;
  h.b_a = static_cast<double>(geometry.b) / geometry.a;
  const WaveGrid& g = grid(h.pair);
  h.d_a_out = outside(g.d_a, h.d_a);
  h.place_out = outside(g.place, h.place);
  h.t_d_out = outside(g.t_d, h.t_d);
  h.f_fc_out = outside(g.f_fc, h.f_fc);
  AxisWeights wg;
  if (b_a_.size() == 1) {
    wg.count = 1;
    wg.weight[0] = 1;
    h.b_a_out = std::fabs(h.b_a - b_a_[0]) > 0.01;
  } else {
    wg = cubic_weights(b_a_, h.b_a);
    h.b_a_out = outside(b_a_, h.b_a);
  }
  const AxisWeights wi = cubic_weights(g.d_a, h.d_a), wj = cubic_weights(g.place, h.place),
                    wk = cubic_weights(g.t_d, h.t_d, kThickWallAt), wl = cubic_weights(g.f_fc, h.f_fc);
  for (std::size_t m = 0; m < wg.count; ++m) {
    const std::vector<HoleWaves>& at = at_[h.pair ? 1 : 0][wg.node[m]];
    for (std::size_t i = 0; i < wi.count; ++i) {
      for (std::size_t j = 0; j < wj.count; ++j) {
        for (std::size_t k = 0; k < wk.count; ++k) {
          const double w3 = wg.weight[m] * wi.weight[i] * wj.weight[j] * wk.weight[k];
          for (std::size_t l = 0; l < wl.count; ++l) {
            h.excess += (w3 * wl.weight[l]) * at[g.of(wi.node[i], wj.node[j], wk.node[k], wl.node[l])];
          }
        }
      }
    }
  }
  return h;
}

ModeCircuits CalibratedHoles::corrected(const Blk3& geometry, const ApertureShape& shape, const GuideWave& wave,
                                        const ApertureTerms& terms, float z0) const {
  const HoleFit h = fit(geometry, shape, static_cast<double>(wave.lc10) / wave.l0);
  HoleWaves w = waves_of({normalised(terms, z0)});
  w += classical_size(terms, z0) * h.excess;
  return circuits_of(w);
}

ChainChange CalibratedHoles::chain_change(const Blk3& geometry, const PlacedAperture* apertures, int32_t count,
                                          float f) const {
  std::vector<ChainAperture> chain(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < chain.size(); ++i) {
    const PlacedAperture& p = apertures[i];
    const HoleWaves w = waves_of(p.circuits);
    ChainAperture& c = chain[i];
    c.z = p.z;
    c.x = p.x;
    c.radius = 0.5 * p.d;
    c.pair = geometry.pair > 1.5f;
    c.reflection = {w.reflected + w.isolated, w.reflected - w.isolated};
    c.transmission = {w.thru + w.coupled, w.thru - w.coupled};
  }
  const double k = 2.0 * 3.14159265358979323846 * f / speed;
  const std::array<ModeChange, 2> c = evanescent_change(chain.data(), chain.size(), geometry.a, geometry.b, k);
  return {c[0].near, c[0].thru, c[0].far, c[1].near, c[1].thru, c[1].far};
}

std::string CalibratedHoles::title() const { return "calibrated on the finite elements"; }

}  // namespace brevantis::calibration
