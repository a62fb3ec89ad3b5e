/*
 * Checks respond against a second calculation of the same coupler in double precision. guide,
 * elements and line build the factors, product chains them from the input end, and the resulting
 * matrices are compared with the even and odd chains in the response. The later tests need no
 * reference chain: they turn the even and odd waves into port powers and check conservation, wall
 * loss and the sum of weak couplings. Element values come from couplng and wall loss from wglos on
 * both sides, so these tests cover how respond uses the two models, not the models themselves.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>

#include "analysis/rwgcfr.hpp"
#include "analysis/sweep_design.hpp"
#include "analysis/wglos.hpp"
#include "synthesis/couplng.hpp"

namespace brevantis {
namespace {

using testing::fill;
using testing::wr90;
using cd = std::complex<double>;
using Chain = std::array<cd, 4>;  // A, B, C, D

const cd j(0, 1);

// The matrix product p q, with p nearer the input. The order matters, because the matrices of a
// section and an aperture do not commute in general.
Chain product(const Chain& p, const Chain& q) {
  return {p[0] * q[0] + p[1] * q[2], p[0] * q[1] + p[1] * q[3], p[2] * q[0] + p[3] * q[2],
          p[2] * q[1] + p[3] * q[3]};
}

// Guide quantities at f GHz, in double precision.
struct Guide {
  double l0, lg0, z0;
};
// Lengths are in inches. For a = 0.9 and f = 10, l0 is 1.1803, r is 0.6557, lg0 is 1.5633 and z0
// is 1.3245. r must stay below 1, which for this guide means above about 6.56 GHz; at or below
// that the square root gives no usable wavelength.
Guide guide(double a, double f) {
  const double l0 = 11.802855 / f;
  const double r = l0 / (2 * a);
  const double lg0 = l0 / std::sqrt(1 - r * r);
  return {l0, lg0, lg0 / l0};
}

// The element matrices of aperture (d, edge) in the two mode circuits: a series
// reactance of 2 X/Zo pair z0 (even) and a shunt susceptance of
// -2 (BY + BZ)/Yo pair y0 with its sign (odd), from the aperture model itself.
struct Elements {
  Chain even, odd;
};
Elements elements(const DesignState& st, float d, float edge, float f) {
  const Guide g = guide(st.blk3.a, f);
  // Works on a copy, because the edge distance goes into x and the tests check what respond itself
  // leaves in st.blk3.x.
  Blk3 geometry = st.blk3;
  geometry.x = edge;
  float cr = 0, dd = d, xx = 0, by = 0, bz = 0;
  couplng(geometry, cr, dd, xx, by, bz, float(g.lg0), 3);
  const double pair = st.blk3.pair;
  const double series = 2.0 * xx * pair * g.z0;
  // Dividing by z0 is multiplying by the admittance y0 = 1/z0. The outer minus is part of the
  // expected sign, so the odd matrix holds +j times an already negated sum.
  const double shunt = -(2.0 * by * pair / g.z0 + 2.0 * bz * pair / g.z0);
  return {{1.0, -j * series, 0.0, 1.0}, {1.0, 0.0, j * shunt, 1.0}};
}

// ABCD matrix of a guide section with propagation sigma + j theta. Without loss cosh(j theta) is
// cos(theta) and sinh(j theta) is j sin(theta), so a quarter wave gives A = D = 0, B = jz and C =
// j/z.
Chain line(double z, double theta, double sigma) {
  const cd gl(sigma, theta);
  return {std::cosh(gl), z * std::sinh(gl), std::sinh(gl) / z, std::cosh(gl)};
}

// An Abcd is eight floats, real before imaginary, in the order A, B, C, D: entry i sits at 2i and
// 2i + 1. The imaginary part of B is therefore at index 3 and that of C at index 5.
void expect_chain_near(const Abcd& got, const Chain& want, double tol, const char* mode) {
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(got[2 * i], want[i].real(), tol) << mode << " " << "ABCD"[i] << " real";
    EXPECT_NEAR(got[2 * i + 1], want[i].imag(), tol) << mode << " " << "ABCD"[i] << " imaginary";
  }
}

void expect_complex_near(const Complex& got, cd want, double tol, const char* what) {
  EXPECT_NEAR(got.re, want.real(), tol) << what << " real";
  EXPECT_NEAR(got.im, want.imag(), tol) << what << " imaginary";
}

cd value(const Complex& v) { return {v.re, v.im}; }

// ---- one aperture ---------------------------------------------------------

TEST(Respond, OneApertureIsTheBareElementInEachMode) {
  struct Case {
    float d, edge, pair, f;
  } cases[] = {{0.15f, 0.2f, 1.0f, 10.0f}, {0.2f, 0.3f, 2.0f, 8.5f}, {0.12f, 0.45f, 1.0f, 12.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "d=" << c.d << " edge=" << c.edge << " pair=" << c.pair << " f=" << c.f);
    DesignState st = wr90(1, c.pair);
    // The length of 123 belongs to a section after the last aperture. The expected matrices
    // contain no section, so the test fails if respond uses it.
    const ApertureArray d = fill({c.d}), edge = fill({c.edge}), al = fill({123.0f});
    FrequencyResponse r;
    respond(st, d, edge, al, c.f, r);

    const Guide g = guide(st.blk3.a, c.f);
    const Elements e = elements(st, c.d, c.edge, c.f);
    EXPECT_NEAR(r.z0, g.z0, 1e-6 * g.z0);
    expect_chain_near(r.even, e.even, 1e-6, "even");
    expect_chain_near(r.odd, e.odd, 1e-6, "odd");

    // Series reactance X and shunt susceptance Y between z0 terminations.
    const double x = -e.even[1].imag() / g.z0, y = e.odd[2].imag() * g.z0;
    // With A = D = 1, B = -j x z0 and C = 0, the sum A + B/z0 + C z0 + D is 2 - jx, which gives
    // tau = 2/(2 - jx). The shunt element gives 2 + jy in the same way.
    expect_complex_near(r.tauoe, 2.0 / (2.0 - j * x), 1e-6, "tauoe");
    expect_complex_near(r.gamoe, -j * x / (2.0 - j * x), 1e-6, "gamoe");
    expect_complex_near(r.tauoo, 2.0 / (2.0 + j * y), 1e-6, "tauoo");
    expect_complex_near(r.gamoo, -j * y / (2.0 + j * y), 1e-6, "gamoo");
    // respond writes the edge distance into the caller's state, and with a single aperture that is
    // the value left behind.
    EXPECT_EQ(st.blk3.x, c.edge);
    EXPECT_EQ(r.f, c.f);
    EXPECT_FLOAT_EQ(r.row.fmhz, 1000.0f * c.f);
  }
}

TEST(Respond, PairDoublesEveryElement) {
  const ApertureArray d = fill({0.17f}), edge = fill({0.25f}), al = fill({0.0f});
  DesignState one = wr90(1, 1.0f), two = wr90(1, 2.0f);
  FrequencyResponse r1, r2;
  respond(one, d, edge, al, 9.7f, r1);
  respond(two, d, edge, al, 9.7f, r2);
  // Both elements must be nonzero first, or the comparisons below would hold trivially as 0 = 2 *
  // 0.
  ASSERT_NE(r1.even[3], 0.0f);
  ASSERT_NE(r1.odd[5], 0.0f);
  // Exact equality is fair here: doubling a float changes just its exponent, so no rounding enters
  // wherever the factor 2 is applied.
  EXPECT_EQ(r2.even[3], 2.0f * r1.even[3]);
  EXPECT_EQ(r2.odd[5], 2.0f * r1.odd[5]);
}

// ---- two and more apertures ----------------------------------------------

TEST(Respond, TwoAperturesAreJoinedByOneGuideSection) {
  struct Case {
    const char* what;
    float res1, sr1;
  } cases[] = {{"loss-free walls", 0.0f, 0.0f}, {"rough copper", 1.7f, 125.0f}, {"lossy brass", 7.0f, 32.0f}};
  const float f = 10.3f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DesignState st = wr90(2, 1.0f, c.res1, c.sr1);
    // al(2) lies beyond the last aperture and must not be read.
    const ApertureArray d = fill({0.14f, 0.19f}), edge = fill({0.3f, 0.18f}), al = fill({0.4059f, 1e6f});
    FrequencyResponse r;
    respond(st, d, edge, al, f, r);

    const Guide g = guide(st.blk3.a, f);
    float ac = 0;
    wglos(st.blk3.a, ac, st.blk3.b, f, st.blk2.res, st.blk2.sr);
    if (c.res1 == 0.0f) {
      // Zero resistivity must give a loss of exactly 0, so that the reference line below is purely
      // lossless.
      EXPECT_EQ(ac, 0.0f);
    }
    // ac is in dB per foot and the length in inches: 12 turns feet into inches and 8.686 dB make
    // one neper, so sigma is the loss of this section in nepers.
    const double sigma = 0.4059 * ac / (12 * 8.686);
    const double theta = 2 * M_PI * 0.4059 / g.lg0;
    const Chain w = line(g.z0, theta, sigma);
    const Elements e1 = elements(st, 0.14f, 0.3f, f), e2 = elements(st, 0.19f, 0.18f, f);

    // Two apertures need one section, between them. The tolerance is twice that of the single
    // aperture, as more single-precision products add their rounding.
    expect_chain_near(r.even, product(product(e1.even, w), e2.even), 2e-6, "even");
    expect_chain_near(r.odd, product(product(e1.odd, w), e2.odd), 2e-6, "odd");
    EXPECT_EQ(st.blk3.x, 0.18f);
  }
}

TEST(Respond, EachApertureUsesItsOwnEdgeDistanceAndXKeepsTheLast) {
  DesignState st = wr90(3);
  const ApertureArray d = fill({0.15f, 0.15f, 0.15f}), al = fill({0.4f, 0.4f, 0.0f});
  const ApertureArray edge = fill({0.25f, 0.15f, 0.2f});
  const ApertureArray same = fill({0.2f, 0.2f, 0.2f});
  FrequencyResponse r, r_same;
  respond(st, d, edge, al, 10.0f, r);
  EXPECT_EQ(st.blk3.x, 0.2f);
  respond(st, d, same, al, 10.0f, r_same);
  EXPECT_EQ(st.blk3.x, 0.2f);
  // Both rows end at edge distance 0.2 and have equal diameters and spacings, so the chains can
  // differ through the first two edge distances alone. A sweep that used one edge distance for the
  // whole row would fail here.
  EXPECT_NE(r.even, r_same.even);

  // The chain is E(1) W E(2) W E(3), each element at its own edge distance.
  const Guide g = guide(st.blk3.a, 10.0f);
  // All wall resistivities are zero in this design, so the sections carry no attenuation.
  const Chain w = line(g.z0, 2 * M_PI * 0.4 / g.lg0, 0.0);
  const Elements e1 = elements(st, 0.15f, 0.25f, 10.0f), e2 = elements(st, 0.15f, 0.15f, 10.0f),
                 e3 = elements(st, 0.15f, 0.2f, 10.0f);
  expect_chain_near(r.even, product(product(product(product(e1.even, w), e2.even), w), e3.even), 2e-6, "even");
  expect_chain_near(r.odd, product(product(product(product(e1.odd, w), e2.odd), w), e3.odd), 2e-6, "odd");
}

// ---- physics of the whole coupler ----------------------------------------

// Powers at the four ports for unit input power.
struct Powers {
  double input, thru, coupled, isolated;
  double total() const { return input + thru + coupled + isolated; }
};
Powers powers(const FrequencyResponse& r) {
  // A unit wave into one guide is half an even plus half an odd excitation. In the driven guide
  // the two modes add, giving thru and input; in the other guide they subtract, giving coupled and
  // isolated.
  const cd te = value(r.tauoe), ge = value(r.gamoe), to = value(r.tauoo), go = value(r.gamoo);
  return {std::norm(0.5 * (ge + go)), std::norm(0.5 * (te + to)), std::norm(0.5 * (te - to)),
          std::norm(0.5 * (ge - go))};
}

TEST(Respond, LossFreeCouplerConservesPowerAcrossTheBand) {
  const testing::TenHoleRow row;
  DesignState st = wr90(10);
  for (int32_t ll = 0; ll <= 14; ++ll) {
    // ll runs from 0 to 14, so the last frequency is 8.2 + 14 * 0.3 = 12.4 GHz.
    const float f = sweep_frequency(8.2f, 0.3f, ll);
    FrequencyResponse r;
    respond(st, row.d, row.edge, row.al, f, r);
    const Powers p = powers(r);
    // The cross terms of the sums and differences cancel, so the total is the mean of the two mode
    // powers. Errors of opposite sign in the modes could hide in it, which is why the next checks
    // take the modes one by one.
    EXPECT_NEAR(p.total(), 1.0, 2e-5) << "at " << f << " GHz";
    EXPECT_NEAR(std::norm(value(r.tauoe)) + std::norm(value(r.gamoe)), 1.0, 2e-5) << "even mode at " << f;
    EXPECT_NEAR(std::norm(value(r.tauoo)) + std::norm(value(r.gamoo)), 1.0, 2e-5) << "odd mode at " << f;
    // The table shows the same waves in decibels.
    EXPECT_NEAR(r.row.loss, -10 * std::log10(p.thru), 1e-3) << "at " << f;
    EXPECT_NEAR(r.row.coup, -10 * std::log10(p.coupled), 1e-3) << "at " << f;
    EXPECT_NEAR(r.row.iso, -10 * std::log10(p.isolated), 1e-3) << "at " << f;
  }
}

TEST(Respond, LossyWallsAbsorbPowerAndAddThruLoss) {
  const testing::TenHoleRow row;
  DesignState lossless = wr90(10), copper = wr90(10, 1.0f, 1.7f, 32.0f), brass = wr90(10, 1.0f, 7.0f, 32.0f);
  FrequencyResponse r0, r1, r2;
  respond(lossless, row.d, row.edge, row.al, 10.3f, r0);
  respond(copper, row.d, row.edge, row.al, 10.3f, r1);
  respond(brass, row.d, row.edge, row.al, 10.3f, r2);
  // Power that leaves by none of the four ports was lost in the walls.
  const double absorbed_copper = 1 - powers(r1).total(), absorbed_brass = 1 - powers(r2).total();
  EXPECT_GT(absorbed_copper, 1e-4);
  EXPECT_GT(absorbed_brass, absorbed_copper);
  EXPECT_GT(r1.row.loss, r0.row.loss);
  EXPECT_GT(r2.row.loss, r1.row.loss);
  // About 3.65 inches of guide at a few hundredths of a dB per foot.
  EXPECT_LT(r2.row.loss - r0.row.loss, 0.1f);
}

TEST(Respond, WeakCouplingIsTheSumOfTheAperturesCouplings) {
  // Every aperture's forward wave travels the same length of guide to the
  // coupled port, so for weak coupling the even/odd analysis must show the
  // sum of the voltage coupling coefficients that the aperture model gives.
  const testing::TenHoleRow row;
  // The walls are loss-free by default, so attenuation along the row does not blur the comparison.
  DesignState st = wr90(10);
  for (float f : {8.2f, 10.3f, 12.4f}) {
    double sum = 0;
    for (int32_t k = 1; k <= 10; ++k) {
      Blk3 geometry = st.blk3;
      geometry.x = row.edge(k);
      float cr = 0, d = row.d(k), xx = 0, by = 0, bz = 0;
      couplng(geometry, cr, d, xx, by, bz, float(guide(st.blk3.a, f).lg0), 3);
      // cr keeps its sign and is added as a voltage, not as a power or in decibels; the absolute
      // value is taken after the whole sum.
      sum += cr;
    }
    FrequencyResponse r;
    respond(st, row.d, row.edge, row.al, f, r);
    EXPECT_NEAR(r.row.coup, -20 * std::log10(std::abs(sum)), 0.02) << "at " << f << " GHz";
    // Backward waves from different apertures travel different lengths and largely cancel near
    // quarter-wave spacing, so isolation must exceed coupling by a wide margin.
    EXPECT_GT(r.row.iso - r.row.coup, 30.0f) << "at " << f << " GHz";
  }
}

TEST(Respond, HoleTooSmallToCoupleLeavesTheGuideAsItIs) {
  struct Case {
    const char* what;
    float t;
  } cases[] = {{"cut off by the wall: elements exactly 0", 0.05f},
               {"no wall: elements far below the floor", 0.0f}};
  for (const auto& c : cases) {
    DesignState st = wr90(1);
    st.blk3.t = c.t;
    const ApertureArray d = fill({1e-12f}), edge = fill({0.2f}), al = fill({0.0f});
    FrequencyResponse r;
    respond(st, d, edge, al, 10.0f, r);
    // The waves are zero or far below 1e-30 in magnitude, and 1e-30 is 600 dB down, so the table
    // shows its floor in place of an infinite or larger figure.
    EXPECT_FLOAT_EQ(r.row.coup, 600.0f) << c.what;
    EXPECT_FLOAT_EQ(r.row.iso, 600.0f) << c.what;
    // A reflection near 1e-36 is lost when added to 1 in single precision, so the ratio is exactly
    // 1 in both cases.
    EXPECT_EQ(r.row.vswr, 1.0f) << c.what;
    EXPECT_NEAR(r.row.loss, 0.0f, 1e-6f) << c.what;
    EXPECT_NEAR(r.row.lossp, 0.0f, 1e-6f) << c.what;
  }
}

}  // namespace
}  // namespace brevantis
