// The hole diameter solver: realistic designs, the documented search
// behaviours, and targets the model cannot reach.

#include "synthesis/hole.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "synthesis/couplng.hpp"
#include "synthesis/wr90_design.hpp"

namespace brevantis {
namespace {

using testing::corrected_targets;
using testing::wr90_band;
using testing::Circuit;
using testing::forward;
using testing::wr90_geometry;

struct Solution {
  HoleOutcome outcome = HoleOutcome::unreachable;
  std::array<float, 3> d{};
  float xx = 0, by = 0, bz = 0;
};

Solution solve(const Blk3& g, float crp, float lg0) {
  Solution s;
  s.outcome = hole(g, crp, s.d, s.xx, s.by, s.bz, lg0);
  return s;
}

uint32_t bits(float v) { return std::bit_cast<uint32_t>(v); }

float relative_error(float got, float want) { return std::fabs(got - want) / want; }

// A 7-aperture 20 dB Chebyshev coupler in WR-90, one hole or a pair per
// position: every aperture solves, the final diameter couples within 1 % of
// its target with the wall, and the circuit is that of the final diameter.
TEST(Hole, SolvesEveryApertureOfARealisticDesign) {
  const auto band = wr90_band();
  const std::vector<float> targets = corrected_targets(7, 20.0f, 1, band);
  ASSERT_GT(targets.front(), 0.002f);
  ASSERT_LT(targets[3], 0.04f);
  for (float pair : {1.0f, 2.0f}) {
    const Blk3 g = wr90_geometry(pair);
    for (float crp : targets) {
      SCOPED_TRACE(::testing::Message() << "pair=" << pair << " crp=" << crp);
      const Solution s = solve(g, crp, band.lg0);
      ASSERT_EQ(s.outcome, HoleOutcome::realised);
      const Circuit at_final = forward(g, s.d[2], band.lg0, 3);
      EXPECT_LT(relative_error(at_final.cr, crp), 0.01f);
      EXPECT_GT(s.d[2], s.d[1]);  // the wall attenuates: a larger hole is needed
      EXPECT_EQ(bits(s.xx), bits(at_final.xx));
      EXPECT_EQ(bits(s.by), bits(at_final.by));
      EXPECT_EQ(bits(s.bz), bits(at_final.bz));
    }
  }
}

TEST(Hole, PairNeedsSmallerHolesThanOneHole) {
  const auto band = wr90_band();
  for (float crp : {0.005f, 0.02f}) {
    const Solution one = solve(wr90_geometry(1.0f), crp, band.lg0);
    const Solution two = solve(wr90_geometry(2.0f), crp, band.lg0);
    ASSERT_EQ(one.outcome, HoleOutcome::realised);
    ASSERT_EQ(two.outcome, HoleOutcome::realised);
    EXPECT_LT(two.d[2], one.d[2]);
    EXPECT_EQ(two.d[0], solve(wr90_geometry(1.0f), crp / 2.0f, band.lg0).d[0]);
  }
}

TEST(Hole, NoWallThicknessEndsWithTheFirstSearch) {
  const auto band = wr90_band();
  const Blk3 g = wr90_geometry(1.0f, 0.0f);
  for (float crp : {0.001f, 0.01f, 0.03f}) {
    const Solution s = solve(g, crp, band.lg0);
    ASSERT_EQ(s.outcome, HoleOutcome::realised);
    EXPECT_EQ(bits(s.d[2]), bits(s.d[1]));
    const Circuit at_final = forward(g, s.d[1], band.lg0, 2);
    EXPECT_LT(relative_error(at_final.cr, crp), 0.01f);
    EXPECT_EQ(bits(s.xx), bits(at_final.xx));
    EXPECT_EQ(bits(s.by), bits(at_final.by));
    EXPECT_EQ(bits(s.bz), bits(at_final.bz));
  }
}

// When the first step (1 % above the estimate) already couples within 1 %
// of the target, the interpolation between the estimate, taken as coupling
// the target exactly, and that point gives back the estimate. The full model
// exceeds the small-hole one by about 3 % per 1 % of diameter in most of the
// band; near cut-off, with the hole close to the side wall, the averaging
// brings it down to the target.
TEST(Hole, FirstStepWithinToleranceKeepsTheEstimate) {
  const float lg0 = guide_wavelength(6.8f, 1.8f);
  int32_t found = 0;
  for (float x : {0.005f, 0.01f, 0.02f, 0.05f}) {
    Blk3 g = wr90_geometry(1.0f, 0.0f);
    g.x = x;
    for (float crp = 0.05f; crp < 0.2f; crp *= 1.1f) {
      float estimate = 0, xx = 0, by = 0, bz = 0;
      float target = crp;
      couplng(g, target, estimate, xx, by, bz, lg0, 1);
      const float first = forward(g, estimate * (1.0f + 0.01f), lg0, 2).cr;
      const float temp = std::fabs((first - crp) * (1.0f / crp));
      if (!(temp < 0.01f) || first == crp) continue;
      ++found;
      const Solution s = solve(g, crp, lg0);
      ASSERT_EQ(s.outcome, HoleOutcome::realised);
      EXPECT_EQ(s.d[0], estimate);
      EXPECT_EQ(s.d[1], s.d[0]) << "x=" << x << " crp=" << crp;
    }
  }
  EXPECT_GT(found, 0) << "no case lands within 1 % at the first step";
}

// Over the couplings of real couplers (-80 to -15 dB per position), edge
// distances and wall thicknesses, every search ends by convergence.
TEST(Hole, RealisticTargetsAlwaysConverge) {
  const auto band = wr90_band();
  for (float pair : {1.0f, 2.0f}) {
    for (float t : {0.0f, 0.02f, 0.05f, 0.1f}) {
      for (float x : {0.1f, 0.2016f, 0.3f}) {
        Blk3 g = wr90_geometry(pair, t);
        g.x = x;
        for (float crp = 1.0e-4f; crp < 0.18f; crp *= 1.25f) {
          SCOPED_TRACE(::testing::Message() << "pair=" << pair << " t=" << t << " x=" << x << " crp=" << crp);
          const Solution s = solve(g, crp, band.lg0);
          ASSERT_EQ(s.outcome, HoleOutcome::realised);
          EXPECT_LT(relative_error(forward(g, s.d[2], band.lg0, 3).cr, crp), 0.01f);
        }
      }
    }
  }
}

void expect_no_design(const Solution& s) {
  EXPECT_EQ(s.outcome, HoleOutcome::unreachable);
  EXPECT_TRUE(std::isnan(s.d[2]));
  EXPECT_TRUE(std::isnan(s.xx));
  EXPECT_TRUE(std::isnan(s.by));
  EXPECT_TRUE(std::isnan(s.bz));
}

TEST(Hole, TargetsBeyondTheModelEndAsUnreachable) {
  const auto band = wr90_band();
  struct Case {
    const char* what;
    float crp;
  };
  for (const Case& c : {Case{"coupling 0.99", 0.99f}, Case{"coupling 0", 0.0f}, Case{"negative coupling", -0.01f},
                        Case{"not a number", std::numeric_limits<float>::quiet_NaN()},
                        Case{"infinite", std::numeric_limits<float>::infinity()}}) {
    SCOPED_TRACE(c.what);
    expect_no_design(solve(wr90_geometry(1.0f), c.crp, band.lg0));
  }
}

// Close to cut-off with the hole near the centre line the electric term
// outweighs the magnetic ones: the first estimate is not a number.
TEST(Hole, NoEstimateEndsAsUnreachable) {
  Blk3 g = wr90_geometry(1.0f);
  g.x = 0.44f;
  const Solution s = solve(g, 0.01f, guide_wavelength(7.0f, 1.8f));
  expect_no_design(s);
  EXPECT_TRUE(std::isnan(s.d[0]));
  EXPECT_TRUE(std::isnan(s.d[1]));
}

// A thick wall that a reachable no-thickness diameter cannot get through:
// the first search ends, the second cannot.
TEST(Hole, ThicknessPhaseThatCannotConvergeKeepsTheFirstResult) {
  const auto band = wr90_band();
  const Solution s = solve(wr90_geometry(1.0f, 2.0f), 0.05f, band.lg0);
  expect_no_design(s);
  EXPECT_GT(s.d[1], 0.0f);
  EXPECT_TRUE(std::isfinite(s.d[1]));
}

}  // namespace
}  // namespace brevantis
