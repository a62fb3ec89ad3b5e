#include "analysis/port_values.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace brevantis {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Mode coefficients in, the eight table values out (fmhz is not port_values').
struct Case {
  const char* what;
  Complex tauoe, gamoe, tauoo, gamoo;
  float vswr, vswrp, loss, lossp, coup, coupp, iso, isop;
};

void expect_value(float got, float want, const char* field, const char* what) {
  if (std::isinf(want)) {
    EXPECT_EQ(got, want) << field << ": " << what;
  } else {
    EXPECT_NEAR(got, want, 2e-3f) << field << ": " << what;
  }
}

TEST(PortValues, HalfSumsAndDifferencesOfTheModes) {
  const Case cases[] = {
      // Input G = (gamoe + gamoo)/2, isolated I = (gamoe - gamoo)/2,
      // coupled K = (tauoe - tauoo)/2, thru T = (tauoe + tauoo)/2.
      {"matched straight guide", {1, 0}, {0, 0}, {1, 0}, {0, 0}, 1, 0, 0, 0, 600, 0, 600, 0},
      {"3 dB split, 90 degrees apart", {0, -1}, {0, 0}, {1, 0}, {0, 0},
       1, 0, 3.0103f, -45, 3.0103f, -135, 600, 0},
      {"isolation 40 dB at +90", {1, 0}, {0, 0.01f}, {1, 0}, {0, -0.01f}, 1, 0, 0, 0, 600, 0, 40, 90},
      {"input VSWR 3 at +90", {0.8f, 0}, {0, 0.5f}, {0.8f, 0}, {0, 0.5f},
       3, 90, 1.9382f, 0, 600, 0, 600, 0},
      {"20 dB coupling, no thru: no floor on the loss", {0.1f, 0}, {0, 0}, {-0.1f, 0}, {0, 0},
       1, 0, kInf, 0, 20, 0, 600, 0},
      {"thru wave on the negative real axis is +180", {-1, 0}, {0, 0}, {-1, 0}, {0, 0},
       1, 0, 0, 180, 600, 0, 600, 0},
      {"reflection of -1 in the third quadrant", {0, 0}, {-0.6f, -0.8f}, {0, 0}, {-0.6f, -0.8f},
       999, -126.8699f, kInf, 0, 600, 0, 600, 0},
  };
  for (const auto& c : cases) {
    PortResponse r;
    r.fmhz = 1234.0f;
    port_values(c.tauoe, c.gamoe, c.tauoo, c.gamoo, r);
    expect_value(r.vswr, c.vswr, "vswr", c.what);
    expect_value(r.vswrp, c.vswrp, "vswrp", c.what);
    expect_value(r.loss, c.loss, "loss", c.what);
    expect_value(r.lossp, c.lossp, "lossp", c.what);
    expect_value(r.coup, c.coup, "coup", c.what);
    expect_value(r.coupp, c.coupp, "coupp", c.what);
    expect_value(r.iso, c.iso, "iso", c.what);
    expect_value(r.isop, c.isop, "isop", c.what);
    EXPECT_EQ(r.fmhz, 1234.0f) << c.what;
  }
}

TEST(PortValues, CoupledAndIsolatedMagnitudesAreFlooredAt600Decibels) {
  struct Floor {
    const char* what;
    float m;  // magnitude of both the coupled and the isolated wave
    float db;
  } cases[] = {{"zero", 0.0f, 600.0f},
               {"below the floor", 1e-35f, 600.0f},
               {"subnormal", 1e-40f, 600.0f},
               // The square of the magnitude underflows long before the floor.
               {"square underflows", 1e-25f, 600.0f},
               {"a small wave", 1e-6f, 120.0f},
               {"a very small wave", 1e-15f, 300.0f}};
  for (const auto& c : cases) {
    PortResponse r;
    // K = (tauoe - tauoo)/2 = m, I = (gamoe - gamoo)/2 = -j m.
    port_values({c.m, 0}, {0, -c.m}, {-c.m, 0}, {0, c.m}, r);
    EXPECT_NEAR(r.coup, c.db, 1e-3f) << c.what;
    EXPECT_NEAR(r.iso, c.db, 1e-3f) << c.what;
  }
}

TEST(PortValues, InputVswrCapsOnlyValuesAbove999) {
  struct Vswr {
    const char* what;
    float g;  // |G|, on the real axis
    float vswr;
  } cases[] = {
      {"total reflection gives infinity, shown as 999", 1.0f, 999.0f},
      {"1999 is capped", 0.9990005f, 999.0f},
      {"below the cap it stays", 0.99f, 199.0f},
      {"matched", 0.0f, 1.0f},
      {"half reflected", 0.5f, 3.0f},
  };
  for (const auto& c : cases) {
    PortResponse r;
    port_values({0, 0}, {c.g, 0}, {0, 0}, {c.g, 0}, r);
    EXPECT_NEAR(r.vswr, c.vswr, 1e-3f * c.vswr) << c.what;
  }

  // A magnitude a rounding above 1 gives a large negative VSWR, which is not
  // above 999 and is therefore kept as it is.
  PortResponse r;
  port_values({0, 0}, {1.0000001f, 0}, {0, 0}, {1.0000001f, 0}, r);
  EXPECT_LT(r.vswr, -1e6f);
}

}  // namespace
}  // namespace brevantis
