#include "analysis/wglos.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace brevantis {
namespace {

// WR-90 copper: 0.9 by 0.4 inches, 1.7 micro-ohm-cm.
constexpr float kA = 0.9f, kB = 0.4f;
const float kCopper = 1.7f * 3.937008e-07f;

float loss(float f, float res, float sr) {
  float ac = -1.0f;
  wglos(kA, ac, kB, f, res, sr);
  return ac;
}

TEST(Wglos, CopperWaveguideAtTenGigahertz) {
  struct Case {
    float sr1;  // micro-inches
    float about;
  } cases[] = {{0.0f, 0.033f}, {125.0f, 0.057f}, {32.0f, 0.044f}};
  for (const auto& c : cases) {
    EXPECT_NEAR(loss(10.0f, kCopper, c.sr1 * 1.0e-6f), c.about, 0.0005f) << "roughness " << c.sr1;
  }
}

// The classical TE10 conductor attenuation, Rs/(eta b sqrt(1 - (wl/lc)^2)) *
// (1 + (2b/a)(wl/lc)^2) nepers per inch, in double precision with the same
// permeability (31.92 nH/inch) and speed of light.
double classical_db_per_foot(double a, double b, double f_ghz, double res) {
  const double mu = 31.92e-9, c = 11.802855e9;
  const double om = 2 * M_PI * f_ghz * 1e9;
  const double rs = std::sqrt(om * mu * res / 2);
  const double ratio = (c / (f_ghz * 1e9)) / (2 * a);
  const double nepers = rs / (mu * c * b * std::sqrt(1 - ratio * ratio)) * (1 + 2 * b / a * ratio * ratio);
  return nepers * 8.686 * 12;
}

TEST(Wglos, SmoothWallMatchesTheClassicalAttenuation) {
  struct Case {
    float a, b, f, res;
  } cases[] = {{0.9f, 0.4f, 8.2f, kCopper},
               {0.9f, 0.4f, 12.4f, kCopper},
               {0.9f, 0.4f, 6.7f, kCopper},  // close to cut-off (6.557 GHz)
               {2.84f, 1.34f, 3.0f, 2.6f * 3.937008e-07f},
               {0.28f, 0.14f, 40.0f, 5.0f * 3.937008e-07f}};
  for (const auto& c : cases) {
    float ac = 0;
    wglos(c.a, ac, c.b, c.f, c.res, 0.0f);
    const double want = classical_db_per_foot(c.a, c.b, c.f, c.res);
    EXPECT_NEAR(ac, want, 2e-5 * want) << c.a << " x " << c.b << " at " << c.f << " GHz";
  }
}

TEST(Wglos, RoughnessScalesTheLossByTheArcTangentFactor) {
  const double sd = std::sqrt(2 * double(kCopper) / (2 * M_PI * 10.0 * 31.92));  // skin depth, about 2.6e-5 inch
  const float smooth = loss(10.0f, kCopper, 0.0f);
  for (float sr1 : {5.0f, 32.0f, 125.0f, 1000.0f}) {
    const double factor = 1 + 2 / M_PI * std::atan(0.485 * sr1 * 1e-6 / sd);
    EXPECT_NEAR(loss(10.0f, kCopper, sr1 * 1.0e-6f) / smooth, factor, 1e-5) << "roughness " << sr1;
  }
  // A very rough wall approaches twice the smooth loss.
  EXPECT_NEAR(loss(10.0f, kCopper, 1.0f) / smooth, 2.0f, 1e-3f);
}

TEST(Wglos, ZeroResistivityIsLossFreeWhateverTheRest) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(loss(10.0f, 0.0f, 125e-6f), 0.0f);
  EXPECT_EQ(loss(2.0f, 0.0f, 0.0f), 0.0f);  // below cut-off
  EXPECT_EQ(loss(nan, -0.0f, nan), 0.0f);
}

TEST(Wglos, RisesSteeplyTowardsCutOff) {
  const float far = loss(10.0f, kCopper, 0.0f);
  const float near = loss(6.6f, kCopper, 0.0f);
  EXPECT_GT(near, 3.0f * far);
}

}  // namespace
}  // namespace brevantis
