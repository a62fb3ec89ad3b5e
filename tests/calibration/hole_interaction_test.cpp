// The apertures' interaction through the evanescent modes: none for one
// aperture; between two it falls with their distance as the guide's
// slowest evanescent mode decays (TE20 for single holes off the centre
// line; a pair does not excite it, and in a guide tall enough its slowest
// is TE11/TM11); and a hole's response to a
// varying field is the transform of its dipole density.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "calibration/hole_interaction.hpp"
#include "calibration/wall_modes.hpp"

namespace brevantis::calibration {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kA = 0.9;

// A small hole's scattering in each mode (weak, so that the TE10 wave's
// multiple scattering, which the change leaves to the chain, is no part of it).
ChainAperture hole(double z, bool pair) {
  ChainAperture p;
  p.z = z;
  p.x = 0.2;
  p.radius = 0.1;
  p.pair = pair;
  p.reflection = {std::complex<double>(0.0, 0.0006), std::complex<double>(0.0, 0.002)};
  p.transmission = {std::complex<double>(1.0, -0.0001), std::complex<double>(1.0, -0.002)};
  return p;
}

double change_at(double spacing, bool pair, double b, double k) {
  const ChainAperture two[2] = {hole(0, pair), hole(spacing, pair)};
  // The reflection: both ways round between the holes take the same TE10 phase.
  return std::abs(evanescent_change(two, 2, kA, b, k)[1].near);
}

TEST(HoleInteraction, OneApertureIsLeftAsItIs) {
  const ChainAperture one = hole(0, false);
  const std::array<ModeChange, 2> c = evanescent_change(&one, 1, kA, 0.4, 6.0);
  for (const ModeChange& m : c) {
    EXPECT_EQ(m.near, 0.0);
    EXPECT_EQ(m.thru, 0.0);
    EXPECT_EQ(m.far, 0.0);
  }
}

struct DecayCase {
  bool pair;
  double b, f;     // the guide's height (inches) and the frequency (GHz)
  int m, n;        // the slowest mode the holes excite there
  double spacing;  // far enough that the next mode's share is gone, near enough to be resolved
};

class FarApart : public ::testing::TestWithParam<DecayCase> {};

TEST_P(FarApart, TheInteractionFallsAsTheSlowestEvanescentMode) {
  const DecayCase& c = GetParam();
  const double k = 2 * kPi * c.f / 11.802852677;
  const double alpha = guide_mode(ModeKind::te, c.m, c.n, kA, c.b, k).gamma.real();
  const double s = c.spacing, step = 0.3;
  const double measured = std::log(change_at(s, c.pair, c.b, k) / change_at(s + step, c.pair, c.b, k)) / step;
  EXPECT_NEAR(measured, alpha, 0.03 * alpha);
}

INSTANTIATE_TEST_SUITE_P(Holes, FarApart,
                         ::testing::Values(DecayCase{false, 0.4, 12.0, 2, 0, 2.0},  // WR-90's TE20 (TE01 next)
                                           DecayCase{true, 0.6, 10.0, 1, 1, 1.5}));  // TE11 and TM11 (TE30 next)  // TE11 and TM11 (TE30's decay is faster here)

TEST(HoleResponse, IsTheTransformOfTheDipoleDensity) {
  struct Case {
    double q2, r, expected;
  };
  // 3 j1(u) / u: 1 at u = 0, 3 / pi^2 at u = pi, 0 at tan u = u (4.4934);
  // its continuation 3 (u cosh u - sinh u) / u^3 at u = 1.
  const Case cases[] = {
      {0.0, 0.5, 1.0},
      {kPi * kPi, 1.0, 3.0 / (kPi * kPi)},
      {4.493409457909064 * 4.493409457909064, 1.0, 0.0},
      {-1.0, 1.0, 3.0 * (std::cosh(1.0) - std::sinh(1.0))},
  };
  for (const Case& c : cases) EXPECT_NEAR(hole_response(c.q2, c.r), c.expected, 1e-9) << c.q2;
}

TEST(QuadrupoleResponse, IsTheTransformOfTheQuadrupoleDensity) {
  struct Case {
    double q2, r, expected;
  };
  // 15 j2(u) / u^2: 1 at u = 0, 45 / pi^4 at u = pi, 0 at j2's first zero
  // (5.7635); its continuation 15 i2(u) / u^2 at u = 1.
  const Case cases[] = {
      {0.0, 0.5, 1.0},
      {kPi * kPi, 1.0, 45.0 / (kPi * kPi * kPi * kPi)},
      {5.763459196894550 * 5.763459196894550, 1.0, 0.0},
      {-1.0, 1.0, 15.0 * (4.0 * std::sinh(1.0) - 3.0 * std::cosh(1.0))},
      {1e-8, 1.0, 1.0 - 1e-8 / 14.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(quadrupole_response(c.q2, c.r), c.expected, 1e-9) << c.q2;
}

}  // namespace
}  // namespace brevantis::calibration
