// The finite elements' words read back, and their levels made one estimate:
// an answer that is cut short, holds a non-finite number or other
// frequencies is refused; the estimate follows the levels' changes.
#include <gtest/gtest.h>

#include <cmath>

#include "fullwave/fem/fem_estimate.hpp"
#include "fullwave/fem/fem_output.hpp"
#include "fullwave/passivity.hpp"

namespace brevantis::fullwave::fem {
namespace {

std::string matrix_line(const std::string& f, const std::string& entry) {
  std::string line = "s " + f;
  for (int k = 0; k < 32; ++k) line += " " + (k == 2 ? entry : std::string("0.5"));
  return line + "\n";
}

const std::string kHead = "unknowns 1000\ncells 100\nproblems 4\nsolves 12\nresidual 1e-06\nseconds 3.5\n"
                          "memory_mb 700\nsymmetries wall end-for-end\n";

TEST(FemAnswer, AWholeAnswerIsReadAndAFaultyOneRefused) {
  FemAnswer a;
  ASSERT_EQ(read_answer(kHead + matrix_line("8.2", "0.25") + matrix_line("12.4", "0.25"), {8.2, 12.4}, a), "");
  EXPECT_EQ(a.unknowns, 1000);
  EXPECT_EQ(a.symmetries, "wall end-for-end");
  ASSERT_EQ(a.s.size(), 2u);
  EXPECT_EQ(a.s[0][0][1], Complex(0.25, 0.5));

  const struct {
    std::string text, fault;
  } faults[] = {
      {kHead + matrix_line("8.2", "nan") + matrix_line("12.4", "0.25"), "a matrix entry at 8.2 GHz that is not a finite number"},
      {kHead + matrix_line("8.2", "inf") + matrix_line("12.4", "0.25"), "a matrix entry at 8.2 GHz that is not a finite number"},
      {kHead + matrix_line("8.2", "0.25"), "the answer holds 1 frequencies of the 2 asked for"},
      {kHead + matrix_line("8.2", "0.25") + matrix_line("12.3", "0.25"), "the answer's frequencies are not those asked for"},
      {kHead + matrix_line("8.2", "0.25") + "s 12.4 0.5 0.5\n", "a matrix line with 4 words, not 34"},
      {(kHead + matrix_line("8.2", "0.25") + matrix_line("12.4", "0.25")).substr(0, 300), "the answer is cut short"},
      {matrix_line("8.2", "0.25") + matrix_line("12.4", "0.25"), "the answer names no unknowns"},
  };
  for (const auto& c : faults) EXPECT_EQ(read_answer(c.text, {8.2, 12.4}, a), c.fault) << c.text;
}

TEST(FemAnswer, ProgressLinesAreReadAndOthersIgnored) {
  const auto plan = plan_line("plan 4 71204 10110");
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->unknowns, 71204);
  EXPECT_EQ(plan->problems, 4);
  EXPECT_FALSE(plan_line("plan 4 x 10110"));
  EXPECT_FALSE(plan_line("INFO:root:building 'libffcx_forms' extension"));
  const auto step = progress_line("solve 3 12 11.5 1080");
  ASSERT_TRUE(step);
  EXPECT_EQ(step->done, 3);
  EXPECT_EQ(step->planned, 12);
  EXPECT_FALSE(progress_line("solve 3 0"));
}

TEST(FemEstimate, TheLevelsChangesMakeTheEstimateAndItsUncertainty) {
  const struct {
    std::vector<double> levels;
    double value, uncertainty;
  } cases[] = {
      {{41.62, 41.57}, 41.57, 0.05},                 // a level and the one below: its change
      {{41.0 + 0.4, 41.0 + 0.1, 41.0 + 0.025}, 41.0, 0.15},  // second order: extrapolated exactly,
                                                         // uncertain by twice the last change
      {{41.62, 41.57, 41.60}, 41.60, 0.05},          // changes that do not shrink: the finest, the larger
      {{40.0}, 40.0, 0},
  };
  for (const auto& c : cases) {
    const Figure f = level_estimate(c.levels);
    EXPECT_NEAR(f.value, c.value, 1e-9) << c.levels.size();
    EXPECT_NEAR(f.uncertainty, c.uncertainty, 1e-9) << c.levels.size();
  }
}

TEST(FemEstimate, TheBestMatrixGivesTheExtrapolatedFigures) {
  Matrix s{};
  auto level = [&](double coupling_db) {
    Matrix m = s;
    m[1][0] = m[0][1] = m[2][3] = m[3][2] = {0, -0.99};
    m[2][0] = m[0][2] = m[3][1] = m[1][3] = std::pow(10.0, -coupling_db / 20);
    m[3][0] = m[0][3] = m[2][1] = m[1][2] = 1e-3;
    return m;
  };
  const std::vector<FullWavePoint> p = fem_estimate({{level(20.4)}, {level(20.1)}, {level(20.025)}});
  ASSERT_EQ(p.size(), 1u);
  EXPECT_NEAR(p[0].coupling.value, 20.0, 1e-9);
  EXPECT_NEAR(coupling_db(p[0].s), 20.0, 1e-9);
  EXPECT_NEAR(-20 * std::log10(std::abs(p[0].s[1][3])), 20.0, 1e-9);
  EXPECT_NEAR(p[0].isolation.value, 60, 1e-9);
}

TEST(Passivity, AMatrixGivingOutMorePowerThanGoesInIsRefused) {
  Matrix thru{};
  thru[1][0] = thru[0][1] = thru[2][3] = thru[3][2] = {0, -1};
  EXPECT_NEAR(largest_singular_value(thru), 1, 1e-12);
  Matrix gain = thru;
  gain[2][0] = gain[0][2] = 0.47;  // with the thru, a column of power 1.22
  EXPECT_GT(largest_singular_value(gain), 1.05);
  EXPECT_EQ(unphysical_matrices({thru, thru}, {2.6, 3.95}), "");
  EXPECT_EQ(unphysical_matrices({thru, gain}, {2.6, 3.95}),
            "a non-passive matrix at 3.95 GHz (largest singular value " +
                std::to_string(largest_singular_value(gain)).substr(0, 5) + ")");
  Matrix broken = thru;
  broken[3][3] = {std::nan(""), 0};
  EXPECT_EQ(unphysical_matrices({broken}, {12.4}), "a non-finite matrix entry at 12.4 GHz");
}

}  // namespace
}  // namespace brevantis::fullwave::fem
