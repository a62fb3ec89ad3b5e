// The Chebyshev and binomial weight tables against their closed forms.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <vector>

#include "state/constants.hpp"
#include "synthesis/cvcc.hpp"

namespace brevantis {
namespace {

constexpr int32_t kBinomial = 2;
constexpr int32_t kChebyshev = 1;

double binomial_coefficient(int32_t m, int32_t k) {
  double c = 1.0;
  for (int32_t i = 1; i <= k; ++i) c = c * (m - k + i) / i;
  return c;
}

CoefficientTable weights(int32_t n, float lg1, float lg2, int32_t icvcc) {
  CoefficientTable ar;  // zero, as the caller clears it
  cvcc(n, lg1, lg2, ar, icvcc);
  return ar;
}

// The band-edge parameters as the distribution forms them.
float phi1_of(float lg1, float lg2) {
  const float p = lg1 / lg2;
  return pi / (p + 1.0f);
}

TEST(Cvcc, BinomialColumnsAreBinomialCoefficients) {
  // Up to 25 apertures every coefficient is an integer below 2^24, exact in
  // single precision; each column of one call holds its own array.
  const CoefficientTable ar = weights(25, 2.3971f, 1.1215f, kBinomial);
  for (int32_t j = 1; j <= 25; ++j) {
    for (int32_t i = 1; i <= j; ++i) {
      EXPECT_EQ(ar(i, j), static_cast<float>(binomial_coefficient(j - 1, i - 1))) << "i=" << i << " j=" << j;
    }
  }
}

TEST(Cvcc, BinomialIgnoresTheBand) {
  const CoefficientTable narrow = weights(9, 1.0f, 1.0f, kBinomial);
  const CoefficientTable wide = weights(9, 3.0f, 1.0f, kBinomial);
  const std::vector<float> expected = {1, 8, 28, 56, 70, 56, 28, 8, 1};
  for (int32_t i = 1; i <= 9; ++i) {
    EXPECT_EQ(narrow(i, 9), expected[i - 1]);
    EXPECT_EQ(wide(i, 9), expected[i - 1]);
  }
}

TEST(Cvcc, OneAndTwoAperturesHaveUnitWeightsForEitherLaw) {
  for (int32_t icvcc : {kChebyshev, kBinomial}) {
    const CoefficientTable one = weights(1, 2.3971f, 1.1215f, icvcc);
    EXPECT_EQ(one(1, 1), 1.0f);
    const CoefficientTable two = weights(2, 2.3971f, 1.1215f, icvcc);
    EXPECT_EQ(two(1, 2), 1.0f);
    EXPECT_EQ(two(2, 2), 1.0f);
  }
}

struct ChebyshevBand {
  float lg1;
  float lg2;
};

void PrintTo(const ChebyshevBand& b, std::ostream* os) { *os << "lg1 " << b.lg1 << ", lg2 " << b.lg2; }

class ChebyshevClosedForms : public ::testing::TestWithParam<ChebyshevBand> {};

TEST_P(ChebyshevClosedForms, ThreeFourAndFiveApertures) {
  const auto [lg1, lg2] = GetParam();
  const double phi1 = phi1_of(lg1, lg2);
  const double s = std::sin(phi1);
  const double c = std::cos(phi1);
  const CoefficientTable ar = weights(5, lg1, lg2, kChebyshev);
  const double tol = 4e-6;

  const std::vector<double> three = {1, 2 * s * s, 1};
  const std::vector<double> four = {1, 3 * s * s, 3 * s * s, 1};
  const std::vector<double> five = {1, 4 * s * s, 6 - 8 * c * c + 2 * c * c * c * c, 4 * s * s, 1};
  for (int32_t i = 1; i <= 3; ++i) EXPECT_NEAR(ar(i, 3), three[i - 1], tol * three[i - 1]) << i;
  for (int32_t i = 1; i <= 4; ++i) EXPECT_NEAR(ar(i, 4), four[i - 1], tol * four[i - 1]) << i;
  for (int32_t i = 1; i <= 5; ++i) EXPECT_NEAR(ar(i, 5), five[i - 1], tol * five[i - 1]) << i;
}

INSTANTIATE_TEST_SUITE_P(Bands, ChebyshevClosedForms,
                         ::testing::Values(ChebyshevBand{2.3971f, 1.1215f},  // WR-90, 8.2-12.4 GHz
                                           ChebyshevBand{1.5f, 1.0f}, ChebyshevBand{3.0f, 1.0f},
                                           ChebyshevBand{1.05f, 1.0f}));

// 2*T_m(xo cos(theta))/xo^m, by the Chebyshev recurrence scaled by xo at each
// order so that it stays in range for any xo.
double scaled_chebyshev(int32_t m, double xo, double theta) {
  const double y = std::cos(theta);
  double previous = 1.0;  // T_0/xo^0
  double current = y;     // T_1/xo^1
  if (m == 0) return 2.0 * previous;
  for (int32_t k = 1; k < m; ++k) {
    const double next = 2.0 * y * current - previous / (xo * xo);
    previous = current;
    current = next;
  }
  return 2.0 * current;
}

struct IdentityCase {
  float lg1;
  float lg2;
  int32_t n;
};

void PrintTo(const IdentityCase& c, std::ostream* os) {
  *os << "lg1 " << c.lg1 << ", lg2 " << c.lg2 << ", n " << c.n;
}

class ChebyshevIdentity : public ::testing::TestWithParam<IdentityCase> {};

// Every column j is the cosine expansion of its polynomial:
// sum ar(i,j) cos((2i-j-1) theta) = 2 T_(j-1)(xo cos theta)/xo^(j-1).
TEST_P(ChebyshevIdentity, ArrayFactorIsTheScaledPolynomial) {
  const auto [lg1, lg2, n] = GetParam();
  const float xo = 1.0f / std::cos(phi1_of(lg1, lg2));
  const CoefficientTable ar = weights(n, lg1, lg2, kChebyshev);
  for (int32_t j = 2; j <= n; ++j) {
    for (double theta : {0.3, 0.9, 1.4, 1.5707963267948966, 2.2}) {
      double sum = 0.0;
      double scale = 0.0;
      for (int32_t i = 1; i <= j; ++i) {
        sum += ar(i, j) * std::cos((2 * i - j - 1) * theta);
        scale += std::fabs(ar(i, j));
      }
      EXPECT_NEAR(sum, scaled_chebyshev(j - 1, xo, theta), 2e-6 * scale) << "j=" << j << " theta=" << theta;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Bands, ChebyshevIdentity,
                         ::testing::Values(IdentityCase{2.3971f, 1.1215f, 50}, IdentityCase{3.0f, 1.0f, 50},
                                           IdentityCase{1.2f, 1.0f, 30},
                                           // narrow bands whose unnormalised table leaves single precision
                                           IdentityCase{1.001f, 1.0f, 50}, IdentityCase{1.0f, 1.0f, 50}));

TEST(Cvcc, WeightsAreSymmetricWithUnitEnds) {
  for (int32_t icvcc : {kChebyshev, kBinomial}) {
    for (float lg1 : {1.0f, 1.0001f, 1.1f, 2.3971f / 1.1215f, 4.0f}) {
      const CoefficientTable ar = weights(50, lg1, 1.0f, icvcc);
      for (int32_t j = 1; j <= 50; ++j) {
        EXPECT_EQ(ar(1, j), 1.0f);
        EXPECT_EQ(ar(j, j), 1.0f);
        for (int32_t i = 1; i <= j; ++i) {
          ASSERT_TRUE(std::isfinite(ar(i, j))) << "lg1=" << lg1 << " i=" << i << " j=" << j;
          EXPECT_EQ(ar(i, j), ar(j + 1 - i, j));
        }
      }
    }
  }
}

// Equal band edges: xo is about -2.3e7, the Chebyshev law degenerates into the
// binomial one. Up to 6 elements the single-precision table holds it; from 7
// on it overflows single precision and the wider table takes over.
TEST(Cvcc, EqualBandEdgesGiveTheBinomialWeights) {
  for (int32_t n = 1; n <= 50; ++n) {
    const CoefficientTable ar = weights(n, 1.1215f, 1.1215f, kChebyshev);
    for (int32_t i = 1; i <= n; ++i) {
      const double expected = binomial_coefficient(n - 1, i - 1);
      ASSERT_TRUE(std::isfinite(ar(i, n))) << "n=" << n << " i=" << i;
      EXPECT_EQ(ar(i, n), ar(n + 1 - i, n));
      if (n <= 6) {
        EXPECT_FLOAT_EQ(ar(i, n), static_cast<float>(expected)) << "n=" << n << " i=" << i;
      } else {
        EXPECT_NEAR(ar(i, n), expected, 1e-6 * expected) << "n=" << n << " i=" << i;
      }
    }
  }
}

TEST(Cvcc, WritesOnlyTheUpperTriangleOfColumnsOneToN) {
  CoefficientTable ar;
  ar.v.fill(-7.0f);
  const int32_t n = 9;
  cvcc(n, 2.3971f, 1.1215f, ar, kChebyshev);
  for (int32_t j = 1; j <= 50; ++j) {
    for (int32_t i = 1; i <= 50; ++i) {
      const bool written = i <= j && j <= n;
      if (written) {
        EXPECT_GT(ar(i, j), 0.0f) << i << "," << j;
      } else {
        EXPECT_EQ(ar(i, j), -7.0f) << i << "," << j;
      }
    }
  }
}

}  // namespace
}  // namespace brevantis
