// The waves and the matrix from known fields: the voltage planes of a sum of
// two TE10 waves, the Fourier transform of a known pulse, the reference-plane
// shift, the filling of the matrix and the zero-cell-size estimate.
#include <gtest/gtest.h>

#include <cmath>

#include "fullwave/extrapolation.hpp"
#include "fullwave/port_waves.hpp"
#include "fullwave/scattering_fill.hpp"

namespace brevantis::fullwave {
namespace {

TEST(PortWaves, TwoWavesComeApartFromThreeVoltagePlanes) {
  const double beta_d = 0.37;
  for (const auto& [a, b] : {std::pair{Complex(1, 0), Complex(0.01, -0.02)}, std::pair{Complex(0.3, 0.4), Complex(-0.7, 0.1)},
                             std::pair{Complex(1e-4, 0), Complex(0, 1)}}) {
    PlaneVoltages u;
    for (int k = 0; k < 3; ++k) u[k] = a * std::polar(1.0, -beta_d * k) + b * std::polar(1.0, beta_d * k);
    EXPECT_NEAR(grid_phase({u}), beta_d, 1e-9);
    const Waves w = split_waves(u, beta_d);
    EXPECT_LT(std::abs(w.into - a), 1e-12);
    EXPECT_LT(std::abs(w.out_of - b), 1e-12);
  }
}

TEST(PortWaves, FourierTransformOfAGaussianPulse) {
  // exp(-t^2 / (2 s^2)) transforms to s sqrt(2 pi) exp(-(2 pi f s)^2 / 2).
  ProbeSeries p;
  const double s = 1e-10;
  for (int k = -2000; k <= 2000; ++k) {
    p.t.push_back(k * 1e-12);
    p.v.push_back(std::exp(-(k * 1e-12) * (k * 1e-12) / (2 * s * s)));
  }
  for (double f : {0.0, 1e9, 3e9}) {
    const double expected = s * std::sqrt(2 * 3.14159265358979) * std::exp(-std::pow(2 * 3.14159265358979 * f * s, 2) / 2);
    EXPECT_NEAR(std::abs(fourier(p, f)), expected, 1e-6 * s);
  }
}

TEST(PortWaves, ColumnIsMovedToTheReferencePlanes) {
  std::array<Waves, 4> w{};
  w[0] = {Complex(2, 0), Complex(0.2, 0)};
  w[1] = {0, Complex(0, 2)};
  w[2] = {0, Complex(-0.2, 0)};
  w[3] = {0, Complex(0.02, 0)};
  const double beta = 0.1;
  const Column c = scattering_column(w, 1, beta, {3, 5, 5, 3});
  EXPECT_NEAR(std::abs(c[0]), 0.1, 1e-12);
  EXPECT_NEAR(std::arg(c[0]), 0.6, 1e-12);          // back and forth over 3 mm
  EXPECT_NEAR(std::arg(c[1]), 3.14159265358979 / 2 + 0.8, 1e-12);
  EXPECT_NEAR(std::abs(c[3]), 0.01, 1e-12);
}

TEST(ScatteringFill, ReciprocalAndMirrorSymmetricWithOrWithoutASecondColumn) {
  const Column first{Complex(0.01, 0.02), Complex(0.9, 0.1), Complex(0, 0.1), Complex(0.003, 0)};
  const Column second{Complex(0.9, 0.1), Complex(0.05, 0), Complex(0.007, 0.001), Complex(0, 0.1)};
  for (const std::optional<Column>& from2 : {std::optional<Column>{}, std::optional<Column>{second}}) {
    const Matrix s = filled_matrix(first, from2);
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(s[i][j], s[j][i]);
        EXPECT_EQ(s[i][j], s[3 - i][3 - j]);  // 1 <-> 4, 2 <-> 3
      }
      EXPECT_EQ(s[i][0], first[i]);
    }
    EXPECT_EQ(s[1][1], from2 ? second[1] : first[0]);
    EXPECT_EQ(s[2][1], from2 ? second[2] : first[3]);
  }
}

TEST(Extrapolation, TheIntervalHoldsTheZeroCellValueOfFirstAndEdgeOrderLaws) {
  // Values v0 + k h^p at the cell sizes of four levels, with and without a
  // placement's scatter about the law: the interval holds v0 = 39 whichever
  // the order, and is at least the whole way from the finest run.
  const double cells[] = {0.53, 0.40, 0.32, 0.26};
  for (double order : {1.0, 2.0 / 3.0}) {
    for (double scatter : {0.0, 0.05}) {
      std::vector<CellSample> s;
      double sign = 1;
      for (double h : cells) {
        s.push_back({h, 39.0 - 2.5 * std::pow(h, order) + sign * scatter});
        sign = -sign;
      }
      const ZeroCellEstimate e = zero_cell_estimate(s);
      EXPECT_LE(std::abs(e.value - 39.0), e.uncertainty + 1e-9) << order << " " << scatter;
      EXPECT_GE(e.uncertainty, std::abs(e.value - s.back().value) - 1e-9) << order << " " << scatter;
    }
  }
  // On a line in h: the intercept exact, its slope the line's.
  const ZeroCellEstimate line = zero_cell_estimate({{0.8, 37.0}, {0.6, 37.5}, {0.4, 38.0}});
  EXPECT_NEAR(line.value, 39.0, 1e-12);
  EXPECT_NEAR(line.slope, -2.5, 1e-12);
  // Curved values: leaving out the coarsest level moves the intercept.
  const ZeroCellEstimate curved = zero_cell_estimate({{0.8, 36.0}, {0.6, 37.5}, {0.4, 38.2}});
  const ZeroCellEstimate fine_two = zero_cell_estimate({{0.6, 37.5}, {0.4, 38.2}});
  EXPECT_GE(curved.uncertainty, std::abs(fine_two.value - curved.value) - 1e-12);
  // Two sizes only: at least the whole step from the finest run.
  EXPECT_NEAR(fine_two.value, 39.6, 1e-9);
  EXPECT_GE(fine_two.uncertainty, 1.4 - 1e-9);
}

}  // namespace
}  // namespace brevantis::fullwave
