// One small hole in the common broad wall, against Bethe's small-hole theory
// (R. E. Collin, Foundations for Microwave Engineering, 2nd ed., sec. 7.3;
// D. M. Pozar, Microwave Engineering, 4th ed., sec. 7.4). A hole of radius r
// at x from the side wall of two guides a by b radiates into the second
// guide, per unit incident TE10 wave,
//   forward  |F| = |am (beta^2 sin^2 + (pi/a)^2 cos^2) - ae k0^2 sin^2| / (beta a b)
//   backward |R| = |ae k0^2 sin^2 + am (beta^2 sin^2 - (pi/a)^2 cos^2)| / (beta a b)
// with sin and cos of pi x / a, am = 4 r^3/3 and ae = 2 r^3/3. The forward
// wave leaves by the coupled port, the backward one by the isolated port, on
// both sides of the edge distance where the electric term outgrows the
// longitudinal magnetic one (about 0.23 in for WR-90 at 9 GHz).

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/rwgcfr.hpp"
#include "analysis/sweep_design.hpp"

namespace brevantis {
namespace {

using testing::fill;
using testing::wr90;

struct Waves {
  double forward_db, backward_db;
};

Waves bethe(double a, double b, double d, double x, double f) {
  const double pi = 3.14159265358979;
  const double k0 = 2 * pi * f / 11.802855;
  const double beta = std::sqrt(k0 * k0 - (pi / a) * (pi / a));
  const double r = d / 2, am = 4 * r * r * r / 3, ae = 2 * r * r * r / 3;
  const double s2 = std::pow(std::sin(pi * x / a), 2), c2 = std::pow(std::cos(pi * x / a), 2);
  const double kp = (pi / a) * (pi / a);
  const double forward = std::fabs(am * (beta * beta * s2 + kp * c2) - ae * k0 * k0 * s2) / (beta * a * b);
  const double backward = std::fabs(ae * k0 * k0 * s2 + am * (beta * beta * s2 - kp * c2)) / (beta * a * b);
  return {-20 * std::log10(forward), -20 * std::log10(backward)};
}

TEST(SmallHoleTheory, CoupledPortCarriesTheForwardWaveAtEveryEdgeDistance) {
  const float d = 0.020f, f = 9.0f;
  for (float x : {0.05f, 0.10f, 0.15f, 0.20f, 0.25f, 0.28f, 0.30f, 0.33f}) {
    DesignState st = wr90(1);
    st.blk3.t = 0.0f;  // a wall of no thickness: the plain small-hole case
    const ApertureArray dia = fill({d}), edge = fill({x}), al = fill({0.0f});
    FrequencyResponse r;
    respond(st, dia, edge, al, f, r);
    const Waves w = bethe(st.blk3.a, st.blk3.b, d, x, f);
    EXPECT_NEAR(r.row.coup, w.forward_db, 0.1) << "edge distance " << x;
    EXPECT_NEAR(r.row.iso, w.backward_db, 0.1) << "edge distance " << x;
  }
}

}  // namespace
}  // namespace brevantis
