// Mean squares of the TE10 fields over a circular aperture, sampled at the 61
// points of a triangular lattice filling the hexagon inscribed in the hole:
// nine rows parallel to the guide axis, row i at x = c + i*sqrt(3)*d/16 with
// 9 - |i| points d/8 apart.
//
// Rows i and -i sample the same positions along the guide (the stepped z of
// a row depends on |i| only), so the standing-wave factor cos(term0*z) is
// computed once per position of the rows 0 to 4 (35 cosines for 61 points)
// and used for both rows. The sums are still formed row by row from -4 to 4,
// point by point, so the result is the same to the last bit as sampling each
// row afresh.
//
// A row ends when the stepped z passes its end bound, and after 9 - |i|
// points at most: a diameter of 0, an infinity or a value that is not a
// number never meets the end test, and still ends. A negative diameter ends
// every row at once and gives zeros.

#include "synthesis/wgfavg.hpp"

#include <cmath>
#include <cstdlib>

#include "state/constants.hpp"

namespace brevantis {
namespace {

constexpr int32_t kPoints = 61;

}  // namespace

void field_lattice(float a, float c, float d, FieldLattice& lattice) {
  const float lc10 = 2.0f * a;
  const float step = d / 8.0f;
  for (int32_t row = 0; row <= kLatticeHalfRows; ++row) {
    const float z1 = static_cast<float>(8 - row) * d / 16.0f;
    const float end = z1 + 0.1f * d;
    float z = -z1 - step;
    int32_t k = 0;
    for (; k < 9 - row; ++k) {
      z = z + step;
      if (z > end) break;
      lattice.z[row][k] = z;
    }
    lattice.points[row] = k;
  }
  for (int32_t i = -kLatticeHalfRows; i <= kLatticeHalfRows; ++i) {
    const float x = c + static_cast<float>(i) * 1.7320508f * d / 16.0f;
    const float temp = 2.0f * pi * x / lc10;
    lattice.sinx[i + kLatticeHalfRows] = std::sin(temp);
    lattice.cosx[i + kLatticeHalfRows] = std::cos(temp);
  }
}

void field_wave(float a, float eta, float l0, float lg0, FieldWave& wave) {
  const float lc10 = 2.0f * a;
  wave.term0 = 2.0f * pi / lg0;
  wave.term1 = lc10 / lg0;
  wave.term2 = eta * lc10 / l0;
}

void field_means(const FieldLattice& lattice, const FieldWave& wave, float& ey, float& hx, float& hz) {
  // The standing-wave factor at the positions of the rows with |i| = 0 to 4.
  std::array<std::array<float, 9>, kLatticeHalfRows + 1> factor;
  for (int32_t row = 0; row <= kLatticeHalfRows; ++row) {
    for (int32_t k = 0; k < lattice.points[row]; ++k) factor[row][k] = std::cos(wave.term0 * lattice.z[row][k]);
  }

  // The sums are kept in locals: the results are written once at the end, so
  // the compiler need not keep them in memory through the loop.
  float sum_ey = 0.0f;
  float sum_hx = 0.0f;
  float sum_hz = 0.0f;
  for (int32_t i = -kLatticeHalfRows; i <= kLatticeHalfRows; ++i) {
    const int32_t row = std::abs(i);
    const float sinx = lattice.sinx[i + kLatticeHalfRows];
    const float cosx = lattice.cosx[i + kLatticeHalfRows];
    // term1*sinx*temp1 is evaluated left to right: the row factors first.
    const float hxrow = wave.term1 * sinx;
    const float eyrow = wave.term2 * sinx;
    for (int32_t k = 0; k < lattice.points[row]; ++k) {
      const float temp1 = factor[row][k];
      const float hxk = hxrow * temp1;
      const float hzk = cosx * temp1;
      const float eyk = eyrow * temp1;
      sum_hx = sum_hx + hxk * hxk;
      sum_hz = sum_hz + hzk * hzk;
      sum_ey = sum_ey + eyk * eyk;
    }
  }

  hx = sum_hx / static_cast<float>(kPoints);
  hz = sum_hz / static_cast<float>(kPoints);
  ey = sum_ey / static_cast<float>(kPoints);
}

void wgfavg(float a, float c, float d, float eta, float& ey, float& hx, float& hz, float l0, float lg0) {
  FieldLattice lattice;
  field_lattice(a, c, d, lattice);
  FieldWave wave;
  field_wave(a, eta, l0, lg0, wave);
  field_means(lattice, wave, ey, hx, hz);
}

}  // namespace brevantis
