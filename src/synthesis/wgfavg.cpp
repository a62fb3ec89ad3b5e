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

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "state/constants.hpp"

namespace brevantis {
namespace {

constexpr int32_t kHalfRows = 4;  // rows -4 to 4
constexpr int32_t kPoints = 61;

// The standing-wave factor at the positions of the rows with |i| = 0 to 4.
struct StandingWave {
  std::array<std::array<float, 9>, kHalfRows + 1> factor;
  std::array<int32_t, kHalfRows + 1> points;
};

void sample_rows(float d, float term0, StandingWave& wave) {
  const float step = d / 8.0f;
  for (int32_t row = 0; row <= kHalfRows; ++row) {
    const float z1 = static_cast<float>(8 - row) * d / 16.0f;
    const float end = z1 + 0.1f * d;
    float z = -z1 - step;
    int32_t k = 0;
    for (; k < 9 - row; ++k) {
      z = z + step;
      if (z > end) break;
      wave.factor[row][k] = std::cos(term0 * z);
    }
    wave.points[row] = k;
  }
}

}  // namespace

void wgfavg(float a, float c, float d, float eta, float& ey, float& hx, float& hz, float l0, float lg0) {
  const float lc10 = 2.0f * a;
  const float term0 = 2.0f * pi / lg0;
  const float term1 = lc10 / lg0;
  const float term2 = eta * lc10 / l0;

  StandingWave wave;
  sample_rows(d, term0, wave);

  // The sums are kept in locals: the results are written once at the end, so
  // the compiler need not keep them in memory through the loop.
  float sum_ey = 0.0f;
  float sum_hx = 0.0f;
  float sum_hz = 0.0f;
  for (int32_t i = -kHalfRows; i <= kHalfRows; ++i) {
    const int32_t row = std::abs(i);
    const float x = c + static_cast<float>(i) * 1.7320508f * d / 16.0f;
    const float temp = 2.0f * pi * x / lc10;
    const float sinx = std::sin(temp);
    const float cosx = std::cos(temp);
    // term1*sinx*temp1 is evaluated left to right: the row factors first.
    const float hxrow = term1 * sinx;
    const float eyrow = term2 * sinx;
    for (int32_t k = 0; k < wave.points[row]; ++k) {
      const float temp1 = wave.factor[row][k];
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

}  // namespace brevantis
