// The aperture coupling model: forward modes with and without the wall,
// the inverse estimate, and the cut-off and attenuation limits.

#include "synthesis/couplng.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "synthesis/wr90_design.hpp"

namespace brevantis {
namespace {

using testing::wr90_band;
using testing::Circuit;
using testing::forward;
using testing::wr90_geometry;

float estimate(const Blk3& g, float cr, float lg0) {
  float d = 0, xx = 0, by = 0, bz = 0;
  couplng(g, cr, d, xx, by, bz, lg0, 1);
  return d;
}

uint32_t bits(float v) { return std::bit_cast<uint32_t>(v); }

void expect_same_bits(const Circuit& got, const Circuit& want) {
  EXPECT_EQ(bits(got.cr), bits(want.cr));
  EXPECT_EQ(bits(got.xx), bits(want.xx));
  EXPECT_EQ(bits(got.by), bits(want.by));
  EXPECT_EQ(bits(got.bz), bits(want.bz));
}

TEST(Couplng, NoWallThicknessModeThreeEqualsModeTwoBitForBit) {
  const float lg0 = wr90_band().lg0;
  for (float x : {0.1f, 0.2016f, 0.3f, 0.44f}) {
    Blk3 g = wr90_geometry(1.0f, 0.0f);
    g.x = x;
    for (float d : {0.01f, 0.1f, 0.25f, 0.5f, 0.8f}) {
      SCOPED_TRACE(::testing::Message() << "x=" << x << " d=" << d);
      expect_same_bits(forward(g, d, lg0, 3), forward(g, d, lg0, 2));
    }
  }
}

// A sweep shapes each aperture once and models it at every frequency: the
// shape must hold nothing of the frequency, and the parts must give what
// couplng gives, for either forward mode.
TEST(Couplng, OneShapeServesEveryFrequencyBitForBit) {
  const float lc10 = 1.8f;
  for (int32_t icode : {2, 3}) {
    for (float pair : {1.0f, 2.0f}) {
      for (float x : {0.05f, 0.2016f, 0.3f, 0.44f}) {
        for (float d : {0.01f, 0.1f, 0.2255f, 0.5f, 0.8f}) {
          Blk3 g = wr90_geometry(pair);
          g.x = x;
          ApertureShape shape;
          shape_aperture(g, d, icode, shape);
          for (float f : {6.6f, 8.2f, 10.3f, 12.4f, 18.0f}) {
            SCOPED_TRACE(::testing::Message() << "icode=" << icode << " pair=" << pair << " x=" << x << " d=" << d
                                              << " f=" << f);
            const float lg0 = guide_wavelength(f, lc10);
            GuideWave wave;
            guide_wave(g, lg0, wave);
            Circuit parts;
            model_aperture(g, shape, wave, parts.cr, parts.xx, parts.by, parts.bz);
            expect_same_bits(parts, forward(g, d, lg0, icode));
          }
        }
      }
    }
  }
}

// The thickness constants change where 2t/d, stored in single precision,
// passes 0.2. At t = 0.05, d = 0.5 the stored ratio is 0.2 exactly (in double
// it would lie above 0.2): the thin-wall constants apply, so the result
// joins on to thinner walls and jumps for the next thicker one.
TEST(Couplng, RatioOfExactlyPointTwoTakesTheThinWallConstants) {
  const float lg0 = wr90_band().lg0;
  const float d = 0.5f;
  auto at_thickness = [&](float t) { return forward(wr90_geometry(1.0f, t), d, lg0, 3); };
  const float t = 0.05f;
  ASSERT_EQ(2.0f * t / d, 0.2f);
  const Circuit at = at_thickness(t);
  const Circuit thinner = at_thickness(std::nextafter(t, 0.0f));
  const Circuit thicker = at_thickness(std::nextafter(t, 1.0f));
  EXPECT_LT(std::fabs(at.xx - thinner.xx), 1e-6f * at.xx);
  EXPECT_GT(std::fabs(thicker.xx - at.xx), 2e-5f * at.xx);
  EXPECT_LT(std::fabs(at.by - thinner.by), 1e-6f * at.by);
  EXPECT_GT(std::fabs(thicker.by - at.by), 2e-5f * at.by);
}

TEST(Couplng, PairDoublesTheCouplingAndLeavesTheCircuit) {
  const float lg0 = wr90_band().lg0;
  for (float d : {0.05f, 0.2f, 0.4f}) {
    const Circuit one = forward(wr90_geometry(1.0f), d, lg0, 3);
    const Circuit two = forward(wr90_geometry(2.0f), d, lg0, 3);
    EXPECT_EQ(two.cr, 2.0f * one.cr);
    EXPECT_EQ(bits(two.xx), bits(one.xx));
    EXPECT_EQ(bits(two.by), bits(one.by));
    EXPECT_EQ(bits(two.bz), bits(one.bz));
  }
  // The estimate of a pair asks half the coupling of each aperture.
  for (float cr : {0.003f, 0.02f, 0.05f}) {
    EXPECT_EQ(estimate(wr90_geometry(2.0f), cr, lg0), estimate(wr90_geometry(1.0f), cr / 2.0f, lg0));
  }
}

// The estimate inverts the small-hole model, which the full model approaches
// as the hole shrinks.
TEST(Couplng, EstimateThenForwardComesBackToTheTargetForSmallHoles) {
  const float lg0 = wr90_band().lg0;
  const Blk3 g = wr90_geometry(1.0f);
  double previous_error = 1.0;
  for (float target : {1.0e-2f, 1.0e-3f, 1.0e-4f, 1.0e-5f, 1.0e-6f}) {
    const float d = estimate(g, target, lg0);
    const double error = std::fabs(forward(g, d, lg0, 2).cr - target) / target;
    EXPECT_LT(error, previous_error) << target;
    previous_error = error;
  }
  EXPECT_LT(previous_error, 1e-3);
}

TEST(Couplng, InverseModeTouchesOnlyTheDiameter) {
  const Blk3 g = wr90_geometry(1.0f);
  float cr = 0.01f, d = -1.0f, xx = 11.0f, by = 12.0f, bz = 13.0f;
  couplng(g, cr, d, xx, by, bz, wr90_band().lg0, 1);
  EXPECT_GT(d, 0.0f);
  EXPECT_EQ(cr, 0.01f);
  EXPECT_EQ(xx, 11.0f);
  EXPECT_EQ(by, 12.0f);
  EXPECT_EQ(bz, 13.0f);
}

TEST(Couplng, ForwardModesLeaveTheDiameter) {
  for (int32_t icode : {2, 3}) {
    float cr = 0, d = 0.3f, xx = 0, by = 0, bz = 0;
    couplng(wr90_geometry(1.0f), cr, d, xx, by, bz, wr90_band().lg0, icode);
    EXPECT_EQ(d, 0.3f);
    EXPECT_GT(cr, 0.0f);
  }
}

// Where the electric field outweighs the magnetic ones (close to cut-off,
// aperture near the centre line) no positive diameter gives the coupling.
TEST(Couplng, EstimateIsNotANumberWhenNoDiameterCanCouple) {
  Blk3 g = wr90_geometry(1.0f);
  g.x = 0.44f;
  const float lg0 = guide_wavelength(7.0f, 1.8f);
  EXPECT_TRUE(std::isnan(estimate(g, 0.01f, lg0)));
}

// Past cut-off of the hole's magnetic mode (1.706 d > l0) the magnetic
// coupling vanishes; past that of the electric mode (1.3065 d > l0) all of it.
TEST(Couplng, HoleModesThatAreNotCutOffDoNotCouple) {
  const float lg0 = wr90_band().lg0;
  const float l0 = 1.0f / std::sqrt(1.0f / (lg0 * lg0) + 1.0f / (1.8f * 1.8f));
  for (float t : {0.0f, 0.05f}) {
    const Blk3 g = wr90_geometry(2.0f, t);
    const Circuit magnetic_open = forward(g, 1.1f * l0 / 1.706f, lg0, 3);
    EXPECT_EQ(magnetic_open.xx, 0.0f);
    EXPECT_EQ(magnetic_open.bz, 0.0f);
    EXPECT_GT(magnetic_open.by, 0.0f);
    EXPECT_EQ(magnetic_open.cr, -0.5f * 2.0f * magnetic_open.by);

    const Circuit all_open = forward(g, 1.1f * l0 / 1.3065f, lg0, 3);
    EXPECT_EQ(all_open.xx, 0.0f);
    EXPECT_EQ(all_open.by, 0.0f);
    EXPECT_EQ(all_open.bz, 0.0f);
    EXPECT_EQ(all_open.cr, 0.0f);
  }
}

// A wall thick enough for an attenuation exponent far above 86 gives zero
// coupling, not a value that is not a number.
TEST(Couplng, VeryThickWallGivesZeroRatherThanUnderflow) {
  const Circuit c = forward(wr90_geometry(1.0f, 20.0f), 0.1f, wr90_band().lg0, 3);
  EXPECT_EQ(c.xx, 0.0f);
  EXPECT_EQ(c.by, 0.0f);
  EXPECT_EQ(c.bz, 0.0f);
  EXPECT_EQ(c.cr, 0.0f);
}

// The wall attenuates: at one diameter a thicker wall couples less, and the
// magnetic contributions add while the electric one subtracts.
TEST(Couplng, ThickerWallCouplesLess) {
  const float lg0 = wr90_band().lg0;
  float previous = std::numeric_limits<float>::infinity();
  for (float t : {0.0f, 0.02f, 0.05f, 0.1f}) {
    const Circuit c = forward(wr90_geometry(1.0f, t), 0.3f, lg0, 3);
    EXPECT_GT(c.xx, 0.0f);
    EXPECT_GT(c.by, 0.0f);
    EXPECT_LT(c.bz, 0.0f);
    EXPECT_LT(c.cr, previous) << t;
    previous = c.cr;
  }
}

}  // namespace
}  // namespace brevantis
