/*
 * Checks the two-port arithmetic in layers: the angle function, complex products, the matrix
 * product, the line matrix, and the step from a matrix to transmission and reflection. Expected
 * values come from hand-worked cases or from double-precision complex formulas. entry and
 * from_entries translate between complex numbers and the eight floats of an Abcd, stored A, B, C,
 * D with the real part first. Exact comparison is used where no rounding should occur, a tolerance
 * elsewhere. The wgtg line test takes its input from xline, so a fault there can show in both
 * groups.
 */
#include "analysis/twoport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

#include "state/constants.hpp"

namespace brevantis {
namespace {

using cd = std::complex<double>;

// Entry i, counted 0 to 3 for A to D, occupies floats 2i and 2i + 1.
cd entry(const Abcd& m, int i) { return {m[2 * i], m[2 * i + 1]}; }

// Rounds the double entries to single precision, so the matrix may differ slightly from the
// formula it came from.
Abcd from_entries(cd a, cd b, cd c, cd d) {
  return {float(a.real()), float(a.imag()), float(b.real()), float(b.imag()),
          float(c.real()), float(c.imag()), float(d.real()), float(d.imag())};
}

// Compares real and imaginary parts separately, so a failure names the entry and the part that is
// off.
void expect_matrix_near(const Abcd& got, cd a, cd b, cd c, cd d, double tol) {
  const cd want[4] = {a, b, c, d};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(got[2 * i], want[i].real(), tol) << "entry " << "ABCD"[i] << " real";
    EXPECT_NEAR(got[2 * i + 1], want[i].imag(), tol) << "entry " << "ABCD"[i] << " imaginary";
  }
}

// ---- atn2 -----------------------------------------------------------------

struct AngleCase {
  float y, x;
  double want;
};

TEST(Atn2, FourQuadrantTable) {
  const double p = 3.14159265358979;
  // Columns are y, x and the angle, in the argument order of atn2. For y = -3, x = -4 the point
  // lies in the third quadrant: atan(0.75) is 0.6435, less pi gives -2.4981.
  const AngleCase cases[] = {
      {0, 0, 0},           {0, -1, p},           {1, 0, p / 2},       {-1, 0, -p / 2},
      {1, -1, 3 * p / 4},  {-1, -1, -3 * p / 4}, {-1, 1, -p / 4},     {1, 1, p / 4},
      {0, 2, 0},           {0.5f, 2, std::atan(0.25)},                {-3, -4, std::atan(0.75) - p},
      {3, -4, p - std::atan(0.75)},              {-0.0f, -1, p},      {1, -0.0f, p / 2},
      {-0.0f, -0.0f, 0},   {-0.0f, 5, 0},
  };
  for (const auto& c : cases) {
    const float got = atn2(c.y, c.x);
    EXPECT_NEAR(got, c.want, 1e-6) << "y=" << c.y << " x=" << c.x;
    // The range is half open: +pi belongs to it and -pi does not, so a direction has a single
    // angle.
    EXPECT_GT(got, -pi) << "y=" << c.y << " x=" << c.x;
    EXPECT_LE(got, pi) << "y=" << c.y << " x=" << c.x;
  }
}

TEST(Atn2, NegativeXAxisIsPlusPiAndZeroAnglesCarryNoSign) {
  EXPECT_EQ(atn2(0.0f, -1.0f), pi);
  // The standard atan2 gives -pi for a negative zero y on this axis; atn2 must fold that onto +pi.
  EXPECT_EQ(atn2(-0.0f, -1.0f), pi);
  // A zero angle must print as 0.00, never -0.00.
  EXPECT_FALSE(std::signbit(atn2(-0.0f, 1.0f)));
  // A sign test is needed because -0.0f == 0.0f is true, so a comparison with 0 would not notice
  // the sign.
  EXPECT_FALSE(std::signbit(atn2(-0.0f, -0.0f)));
  EXPECT_FALSE(std::signbit(atn2(-0.0f, 0.0f)));
}

TEST(Atn2, NoAngleForNotANumber) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(std::isnan(atn2(nan, 1.0f)));
  EXPECT_TRUE(std::isnan(atn2(1.0f, nan)));
  // x = 0 is the vertical axis, where an angle of plus or minus pi/2 could be chosen without
  // regard to y; a NaN must still come through.
  EXPECT_TRUE(std::isnan(atn2(nan, 0.0f)));
}

// ---- nmult ----------------------------------------------------------------

TEST(Nmult, ProductAndConjugateProduct) {
  struct Case {
    int32_t ltype;
    float x1, y1, x2, y2, re, im;
  } cases[] = {
      {1, 1, 2, 3, 4, -5, 10},   // (1+2j)(3+4j)
      {2, 1, 2, 3, 4, 11, 2},    // (1+2j)(3-4j)
      {1, 0, 1, 0, 1, -1, 0},    // j*j
      {2, 0, 1, 0, 1, 1, 0},     // j*conj(j)
      {7, 1, 2, 3, 4, -5, 10},   // any other ltype is the plain product
      {2, -3, 4, -3, 4, 25, 0},  // a value times its own conjugate: |v|^2
  };
  for (const auto& c : cases) {
    // Starting from 99, a value that no case expects, makes an output that was not written fail
    // the test.
    float xt = 99, yt = 99;
    nmult(c.ltype, xt, yt, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(xt, c.re) << "ltype " << c.ltype << " (" << c.x1 << "," << c.y1 << ")";
    EXPECT_EQ(yt, c.im) << "ltype " << c.ltype << " (" << c.x1 << "," << c.y1 << ")";
  }
}

TEST(Nmult, ConjugateOfItselfIsRealSquareMagnitude) {
  for (float v : {0.3f, -1.7f, 12.5f}) {
    float xt = 0, yt = 1;
    // The imaginary part is the difference of two equal cross products, so it must cancel to
    // exactly 0. yt starts at 1 to show that it was really written.
    nmult(2, xt, yt, v, 0.25f * v + 1.0f, v, 0.25f * v + 1.0f);
    EXPECT_FLOAT_EQ(xt, v * v + (0.25f * v + 1.0f) * (0.25f * v + 1.0f));
    EXPECT_EQ(yt, 0.0f);
  }
}

// ---- mmult ----------------------------------------------------------------

const Abcd kGeneral{0.5f, -1.25f, 2.0f, 0.75f, -0.375f, 1.5f, 3.0f, -0.5f};
// The eight numbers of each matrix are nonzero and differ from one another, so a swapped index or
// a dropped imaginary part changes the product.
const Abcd kOther{-1.0f, 0.25f, 0.5f, -2.0f, 1.75f, 0.125f, -0.25f, 1.0f};

TEST(Mmult, IdentityOnEitherSideReturnsTheMatrix) {
  Abcd left{}, right{};
  mmult(left, kIdentity, kGeneral);
  mmult(right, kGeneral, kIdentity);
  // Products with 1 and 0 round nothing, so the matrix must come back exactly.
  EXPECT_EQ(left, kGeneral);
  EXPECT_EQ(right, kGeneral);
}

TEST(Mmult, EntriesFollowTheChainProductWithTheLeftFactorFirst) {
  Abcd got{};
  mmult(got, kGeneral, kOther);
  const cd a1 = entry(kGeneral, 0), b1 = entry(kGeneral, 1), c1 = entry(kGeneral, 2), d1 = entry(kGeneral, 3);
  const cd a2 = entry(kOther, 0), b2 = entry(kOther, 1), c2 = entry(kOther, 2), d2 = entry(kOther, 3);
  // The top row of the left factor meets the columns of the right one: A is a1 a2 + b1 c2, B is a1
  // b2 + b1 d2, and likewise for the bottom row.
  expect_matrix_near(got, a1 * a2 + b1 * c2, a1 * b2 + b1 * d2, c1 * a2 + d1 * c2, c1 * b2 + d1 * d2, 1e-5);

  Abcd reversed{};
  mmult(reversed, kOther, kGeneral);
  EXPECT_NE(reversed, got);  // the order of the factors matters
}

// ---- xline ----------------------------------------------------------------

TEST(Xline, ZeroLengthIsTheIdentity) {
  Abcd m{};
  xline(0.73f, 0.0f, 0.0f, m);
  // cos(0) and cosh(0) are exactly 1 and the sines are exactly 0, so no tolerance is needed.
  EXPECT_EQ(m, kIdentity);
}

TEST(Xline, QuarterWaveInvertsTheImpedance) {
  const float z = 1.3f;
  Abcd m{};
  xline(z, pi / 2.0f, 0.0f, m);
  // With z = 1.3, B is 1.3j and C is about 0.769j. A and D need the tolerance, because pi/2 in
  // single precision is not exact and its cosine is a tiny nonzero number.
  expect_matrix_near(m, 0.0, cd(0, z), cd(0, 1 / z), 0.0, 1e-6);
}

TEST(Xline, LossySectionIsHyperbolicOfTheComplexPropagation) {
  struct Case {
    float z, theta, sigma;
  } cases[] = {{1.3f, 0.8f, 0.02f}, {0.6f, 4.1f, 0.3f}, {2.5f, 2.0f, 1.1f}};
  for (const auto& c : cases) {
    Abcd m{};
    xline(c.z, c.theta, c.sigma, m);
    // Attenuation is the real part and phase the imaginary part, the reverse of the order in which
    // xline takes them. cosh(sigma + j theta) is cosh(sigma) cos(theta) + j sinh(sigma)
    // sin(theta).
    const cd gl(c.sigma, c.theta);
    SCOPED_TRACE(::testing::Message() << "z=" << c.z << " theta=" << c.theta << " sigma=" << c.sigma);
    expect_matrix_near(m, std::cosh(gl), double(c.z) * std::sinh(gl), std::sinh(gl) / double(c.z), std::cosh(gl),
                       1e-5);
  }
}

// ---- wgtg -----------------------------------------------------------------

void expect_complex_near(const Complex& got, cd want, double tol, const char* what) {
  EXPECT_NEAR(got.re, want.real(), tol) << what << " real";
  EXPECT_NEAR(got.im, want.imag(), tol) << what << " imaginary";
}

TEST(Wgtg, IdentityPassesEverythingAndReflectsNothing) {
  for (float z : {1.0f, 0.7f, 1.6f}) {
    Complex tau{}, gamma{};
    // With equal terminations A + D is 2 and B = C = 0, so tau is 2/2 = 1 and the difference A - D
    // leaves no reflection, whatever z is.
    wgtg(tau, gamma, kIdentity, z, z);
    expect_complex_near(tau, 1.0, 1e-6, "tau");
    expect_complex_near(gamma, 0.0, 1e-6, "gamma");
  }
}

TEST(Wgtg, MatchedLosslessLineOnlyDelaysThePhase) {
  const float z = 1.37f;
  for (float theta : {0.3f, 1.9f, 3.5f, 5.8f}) {
    Abcd line{};
    xline(z, theta, 0.0f, line);
    Complex tau{}, gamma{};
    wgtg(tau, gamma, line, z, z);
    // B/z and C z are both j sin(theta), so the denominator is 2 exp(j theta) and tau is exp(-j
    // theta). In the numerator of gamma the same terms cancel in pairs.
    expect_complex_near(tau, cd(std::cos(theta), -std::sin(theta)), 2e-6, "tau");
    expect_complex_near(gamma, 0.0, 2e-6, "gamma");
  }
}

TEST(Wgtg, SeriesAndShuntElements) {
  for (float v : {0.1f, 0.8f, -2.5f}) {
    const cd j(0, 1);
    Complex tau{}, gamma{};
    // For v = 0.8 tau is 2/(2 - 0.8j) = 0.862 + 0.345j and gamma is 0.138 - 0.345j. They add to 1,
    // as they must for a series element between equal terminations.
    const Abcd series = from_entries(1.0, -j * double(v), 0.0, 1.0);
    wgtg(tau, gamma, series, 1.0f, 1.0f);
    expect_complex_near(tau, 2.0 / (2.0 - j * double(v)), 1e-6, "series tau");
    expect_complex_near(gamma, -j * double(v) / (2.0 - j * double(v)), 1e-6, "series gamma");

    // For v = 0.8 tau is 0.862 - 0.345j and gamma is -0.138 - 0.345j: for a shunt element tau
    // equals 1 + gamma instead. The negative v checks the opposite sign of reactance.
    const Abcd shunt = from_entries(1.0, 0.0, j * double(v), 1.0);
    wgtg(tau, gamma, shunt, 1.0f, 1.0f);
    expect_complex_near(tau, 2.0 / (2.0 + j * double(v)), 1e-6, "shunt tau");
    expect_complex_near(gamma, -j * double(v) / (2.0 + j * double(v)), 1e-6, "shunt gamma");
  }
}

TEST(Wgtg, UnequalTerminationsKeepSourceAndLoadApart) {
  // tau = 2 sqrt(zs/zl)/(A + B/zl + C zs + D zs/zl), gamma = (A + B/zl - C zs - D zs/zl)/(same).
  const float zl = 0.8f, zs = 1.9f;
  // The general matrix has no zero entries, so all four terms contribute to both sums. zs/zl is
  // 2.375; with the terminations exchanged it would be 0.421, which equal impedances in the other
  // tests could not reveal.
  const cd a = entry(kGeneral, 0), b = entry(kGeneral, 1), c = entry(kGeneral, 2), d = entry(kGeneral, 3);
  const cd bottom = a + b / double(zl) + c * double(zs) + d * (double(zs) / zl);
  const cd top = a + b / double(zl) - c * double(zs) - d * (double(zs) / zl);
  Complex tau{}, gamma{};
  wgtg(tau, gamma, kGeneral, zl, zs);
  // The square root scales the wave amplitude between different impedances; here it is about
  // 1.541, and it becomes 1 when the terminations are equal.
  expect_complex_near(tau, 2.0 * std::sqrt(double(zs) / zl) / bottom, 1e-6, "tau");
  expect_complex_near(gamma, top / bottom, 1e-6, "gamma");
}

}  // namespace
}  // namespace brevantis
