// The 61-point field averages over an aperture.

#include "synthesis/wgfavg.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>

#include "state/constants.hpp"

namespace brevantis {
namespace {

// The averaging sampled row by row, each point's standing-wave factor
// computed afresh: the plain form of the routine, which the shared-cosine
// form must match to the last bit.
void plain_average(float a, float c, float d, float eta, float& ey, float& hx, float& hz, float l0, float lg0) {
  ey = 0;
  hx = 0;
  hz = 0;
  const float lc10 = 2.0f * a;
  const float term0 = 2.0f * pi / lg0;
  const float term1 = lc10 / lg0;
  const float term2 = eta * lc10 / l0;
  for (int32_t i = -4; i <= 4; ++i) {
    const float x = c + static_cast<float>(i) * 1.7320508f * d / 16.0f;
    const float z1 = static_cast<float>(8 - std::abs(i)) * d / 16.0f;
    float z = -z1 - d / 8.0f;
    const float end = z1 + 0.1f * d;
    const float temp = 2.0f * pi * x / lc10;
    const float sinx = std::sin(temp);
    const float cosx = std::cos(temp);
    for (int32_t k = 0; k < 9 - std::abs(i); ++k) {
      z = z + d / 8.0f;
      if (z > end) break;
      const float temp1 = std::cos(term0 * z);
      const float h = term1 * sinx * temp1;
      const float g = cosx * temp1;
      const float e = term2 * sinx * temp1;
      hx = hx + h * h;
      hz = hz + g * g;
      ey = ey + e * e;
    }
  }
  hx = hx / 61.0f;
  hz = hz / 61.0f;
  ey = ey / 61.0f;
}

struct Averages {
  float ey, hx, hz;
};

Averages shared(float a, float c, float d, float l0, float lg0) {
  Averages r{};
  wgfavg(a, c, d, 1.0f, r.ey, r.hx, r.hz, l0, lg0);
  return r;
}

Averages plain(float a, float c, float d, float l0, float lg0) {
  Averages r{};
  plain_average(a, c, d, 1.0f, r.ey, r.hx, r.hz, l0, lg0);
  return r;
}

void expect_same_bits(const Averages& got, const Averages& want, const char* what) {
  EXPECT_EQ(std::bit_cast<uint32_t>(got.ey), std::bit_cast<uint32_t>(want.ey)) << what;
  EXPECT_EQ(std::bit_cast<uint32_t>(got.hx), std::bit_cast<uint32_t>(want.hx)) << what;
  EXPECT_EQ(std::bit_cast<uint32_t>(got.hz), std::bit_cast<uint32_t>(want.hz)) << what;
}

TEST(Wgfavg, SharedCosinesMatchThePlainSamplingBitForBit) {
  std::mt19937 gen(20240307);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::uniform_real_distribution<float> decades(-5.0f, 2.5f);
  for (int32_t trial = 0; trial < 20000; ++trial) {
    const float a = 0.2f + 3.0f * unit(gen);
    const float c = a * unit(gen);
    const float d = std::pow(10.0f, decades(gen));
    const float lc10 = 2.0f * a;
    const float l0 = lc10 * (0.3f + 0.69f * unit(gen));
    const float lg0 = l0 / std::sqrt(1.0f - (l0 / lc10) * (l0 / lc10));
    const Averages got = shared(a, c, d, l0, lg0);
    const Averages want = plain(a, c, d, l0, lg0);
    expect_same_bits(got, want, "random aperture");
    if (::testing::Test::HasFailure()) {
      ADD_FAILURE() << "a=" << a << " c=" << c << " d=" << d << " l0=" << l0 << " lg0=" << lg0;
      return;
    }
  }
}

// A sweep places the lattice of an aperture once and samples every
// frequency on it: the lattice must hold nothing of the frequency.
TEST(Wgfavg, OneLatticeServesEveryFrequencyBitForBit) {
  std::mt19937 gen(20261216);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int32_t trial = 0; trial < 2000; ++trial) {
    const float a = 0.2f + 3.0f * unit(gen);
    const float c = a * unit(gen);
    const float d = a * (0.001f + 0.5f * unit(gen));
    FieldLattice lattice;
    field_lattice(a, c, d, lattice);
    const float lc10 = 2.0f * a;
    for (int32_t f = 0; f < 5; ++f) {
      const float l0 = lc10 * (0.3f + 0.69f * unit(gen));
      const float lg0 = l0 / std::sqrt(1.0f - (l0 / lc10) * (l0 / lc10));
      FieldWave wave;
      field_wave(a, 1.0f, l0, lg0, wave);
      Averages got{};
      field_means(lattice, wave, got.ey, got.hx, got.hz);
      expect_same_bits(got, plain(a, c, d, l0, lg0), "lattice placed at the start of the sweep");
    }
    if (::testing::Test::HasFailure()) {
      ADD_FAILURE() << "a=" << a << " c=" << c << " d=" << d;
      return;
    }
  }
}

TEST(Wgfavg, DegenerateDiametersEndAndMatchThePlainSampling) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float d : {0.0f, -0.0f, nan, inf, -inf, -0.3f, std::numeric_limits<float>::denorm_min(), 3.0e38f}) {
    const Averages got = shared(0.9f, 0.2f, d, 1.165f, 1.528f);
    const Averages want = plain(0.9f, 0.2f, d, 1.165f, 1.528f);
    if (std::isnan(want.hx)) {
      EXPECT_TRUE(std::isnan(got.hx) && std::isnan(got.hz) && std::isnan(got.ey)) << d;
    } else {
      expect_same_bits(got, want, "degenerate diameter");
    }
  }
}

// A field that is 1 at every point: the average is 1 exactly when all 61
// points are taken (a guide so wide that cos(pi x/a) rounds to 1, and an
// infinite guide wavelength so that the standing wave is flat).
TEST(Wgfavg, TakesSixtyOnePointsForAnyPositiveDiameter) {
  const float inf = std::numeric_limits<float>::infinity();
  for (float d : {1.0e-4f, 0.05f, 0.3f, 1.0f, 123.0f, 1.0e4f}) {
    const Averages r = shared(1.0e30f, 0.0f, d, 1.0f, inf);
    EXPECT_EQ(r.hz, 1.0f) << "d=" << d;
    EXPECT_EQ(r.hx, 0.0f);
  }
}

TEST(Wgfavg, ZeroDiameterAveragesTheCentreFieldsOnly) {
  const float a = 0.9f, c = 0.2f, l0 = 1.165f, lg0 = 1.528f;
  const Averages r = shared(a, c, 0.0f, l0, lg0);
  const float s = std::sin(pi * c / a);
  const float term1 = 2.0f * a / lg0;
  EXPECT_FLOAT_EQ(r.hx, term1 * s * term1 * s);
  EXPECT_FLOAT_EQ(r.hz, std::cos(pi * c / a) * std::cos(pi * c / a));
}

TEST(Wgfavg, NegativeDiameterGivesZeros) {
  const Averages r = shared(0.9f, 0.2f, -0.1f, 1.165f, 1.528f);
  EXPECT_EQ(r.ey, 0.0f);
  EXPECT_EQ(r.hx, 0.0f);
  EXPECT_EQ(r.hz, 0.0f);
}

// A hole small against the wavelengths sees the centre fields; the larger
// hole sees less of the peak of Hx and Ey, as the fields fall off from it.
TEST(Wgfavg, SmallHoleApproachesTheSquaredCentreFields) {
  const float a = 0.9f, c = 0.2016f, l0 = 1.1648f, lg0 = 1.5281f;
  const float lc10 = 2.0f * a;
  const double s = std::sin(pi * c / a);
  const double hx = (lc10 / lg0) * s * (lc10 / lg0) * s;
  const double hz = std::cos(pi * c / a) * std::cos(pi * c / a);
  const double ey = (lc10 / l0) * s * (lc10 / l0) * s;
  double previous_error = 1.0;
  for (float d : {0.3f, 0.03f, 0.003f}) {
    const Averages r = shared(a, c, d, l0, lg0);
    const double error = std::fabs(r.hx - hx) / hx;
    EXPECT_LT(error, previous_error) << d;
    previous_error = error;
  }
  const Averages tiny = shared(a, c, 1.0e-4f, l0, lg0);
  EXPECT_NEAR(tiny.hx, hx, 1e-5 * hx);
  EXPECT_NEAR(tiny.hz, hz, 1e-5 * hz);
  EXPECT_NEAR(tiny.ey, ey, 1e-5 * ey);
}

}  // namespace
}  // namespace brevantis
