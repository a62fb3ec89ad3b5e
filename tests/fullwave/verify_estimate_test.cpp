// The verification's plan and its estimate from runs whose answer is known:
// matrices made with a coupling that falls on a straight line in the cell
// size (the staircase's first-order error), plus a placement's scatter.
#include <gtest/gtest.h>

#include <cmath>

#include "fullwave/verify_estimate.hpp"
#include "fullwave/verify_plan.hpp"

namespace brevantis::fullwave {
namespace {

TEST(VerifyPlan, ALevelRunsAtBothPlacementsAndConvergedRunsEveryLevel) {
  const auto coarse = verify_runs("coarse");
  ASSERT_TRUE(coarse.has_value());
  ASSERT_EQ(coarse->size(), 2u);
  EXPECT_EQ((*coarse)[0].name, "coarse");
  EXPECT_EQ((*coarse)[0].placement, 0);
  EXPECT_EQ((*coarse)[1].name, "coarse offset");
  EXPECT_EQ((*coarse)[1].placement, 0.5);
  EXPECT_EQ((*coarse)[1].hole_cells, (*coarse)[0].hole_cells);
  const auto all = verify_runs("converged");
  ASSERT_TRUE(all.has_value());
  ASSERT_EQ(all->size(), 8u);
  for (size_t k = 2; k < all->size(); k += 2) EXPECT_GT((*all)[k].hole_cells, (*all)[k - 2].hole_cells);
  EXPECT_FALSE(verify_runs("medium").has_value());
}

// A matrix of a lossless-looking coupler with the given figures (dB below
// the incident wave) and phases that differ between entries.
Matrix matrix(double coupling, double isolation, double return_loss) {
  const Complex s11 = std::polar(std::pow(10, -return_loss / 20), 0.3);
  const Complex s31 = std::polar(std::pow(10, -coupling / 20), 1.5);
  const Complex s41 = std::polar(std::pow(10, -isolation / 20), -1.2);
  const Complex s21 = std::polar(std::sqrt(1 - std::norm(s11) - std::norm(s31) - std::norm(s41)), -2.0);
  return filled_matrix({s11, s21, s31, s41}, std::nullopt);
}

LevelResult run(double cell, double placement, double coupling, double isolation, double return_loss) {
  LevelResult r;
  r.level.placement = placement;
  r.grid.hole_cell = cell;
  r.s = {matrix(coupling, isolation, return_loss)};
  return r;
}

TEST(VerifyEstimate, ConvergedCouplingIsTheZeroCellLineOfThePlacementsMeans) {
  // Coupling 20 dB at zero cell size, 3 dB less per mm of cell (the
  // staircase couples more); the placements scatter about the line, as a
  // round hole's staircase does, by far more than their mean strays from it.
  auto estimate = [](double placement_scatter, double mean_off_line) {
    std::vector<LevelResult> runs;
    double off = mean_off_line;
    for (double h : {0.53, 0.4, 0.32, 0.26}) {
      runs.push_back(run(h, 0, 20 - 3 * h + off + placement_scatter, 50, 40));
      runs.push_back(run(h, 0.5, 20 - 3 * h + off - placement_scatter, 48, 42));
      off = -off;
    }
    return verify_estimate(runs).at(0).coupling;
  };
  const Figure calm = estimate(0, 0), scattered = estimate(0.7, 0), off_line = estimate(0.7, 0.2);
  // The placements' scatter is not uncertainty of the line; a mean off it
  // is. On the line the uncertainty is at least the whole step from the
  // finest level's mean (3 dB/mm over its 0.26 mm).
  EXPECT_NEAR(scattered.value, 20, 1e-9);
  EXPECT_NEAR(scattered.uncertainty, calm.uncertainty, 1e-9);
  EXPECT_GE(scattered.uncertainty, 3 * 0.26 - 1e-9);
  EXPECT_LE(std::abs(off_line.value - 20), off_line.uncertainty);
}

TEST(VerifyEstimate, TheBestMatrixCarriesTheEstimate) {
  std::vector<LevelResult> runs;
  for (double h : {0.9, 0.6, 0.45}) {
    runs.push_back(run(h, 0, 20 - 0.5 * h + 0.05, 50, 40));
    runs.push_back(run(h, 0.5, 20 - 0.5 * h - 0.05, 49, 41));
  }
  const std::vector<FullWavePoint> p = verify_estimate(runs);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_NEAR(p[0].coupling.value, 20, 1e-9);
  // The matrix is the finest run's at placement 0, its coupled entries
  // scaled: S31 = S13 = S24 = S42 give the estimate, phases kept.
  EXPECT_NEAR(coupling_db(p[0].s), p[0].coupling.value, 1e-9);
  for (auto [i, j] : {std::pair{2, 0}, std::pair{0, 2}, std::pair{1, 3}, std::pair{3, 1}}) {
    EXPECT_NEAR(std::abs(p[0].s[i][j]), std::abs(p[0].s[2][0]), 1e-12);
    EXPECT_NEAR(std::arg(p[0].s[i][j]), 1.5, 1e-12);
  }
  // Isolation and return loss are the base run's, uncertain by the largest
  // change to the runs at the two finest cells; directivity is their difference.
  EXPECT_NEAR(p[0].isolation.value, 50, 1e-9);
  EXPECT_NEAR(p[0].isolation.uncertainty, 1, 1e-9);
  EXPECT_NEAR(p[0].return_loss.uncertainty, 1, 1e-9);
  EXPECT_NEAR(p[0].directivity.value, 50 - p[0].coupling.value, 1e-9);
  EXPECT_NEAR(p[0].directivity.uncertainty, 1 + p[0].coupling.uncertainty, 1e-9);
  EXPECT_TRUE(p[0].directivity_resolved);
}

TEST(VerifyEstimate, OneLevelIsTheMeanOfItsPlacementsUncertainByTheirSpread) {
  const std::vector<FullWavePoint> p = verify_estimate({run(0.6, 0, 19, 70, 40), run(0.6, 0.5, 21, 66, 45)});
  EXPECT_NEAR(p[0].coupling.value, 20, 1e-9);
  EXPECT_NEAR(p[0].coupling.uncertainty, 2, 1e-9);
  EXPECT_NEAR(isolation_db(p[0].s), 70, 1e-9);  // placement 0
  EXPECT_NEAR(p[0].isolation.uncertainty, 4, 1e-9);
}

TEST(VerifyEstimate, DirectivityIsResolvedOnlyClearOfTheFloorAndWithASmallUncertainty) {
  struct Case {
    double isolation0, isolation1;
    bool resolved;
  } cases[] = {
      {50, 50.5, true},   // 30 dB, well resolved
      {70, 70.5, false},  // 50 dB: beyond what the reflection floor allows
      {50, 55, false},    // 30 dB but 5 dB apart between placements
  };
  for (const Case& c : cases) {
    const std::vector<FullWavePoint> p = verify_estimate({run(0.6, 0, 20, c.isolation0, 40), run(0.6, 0.5, 20, c.isolation1, 40)});
    EXPECT_EQ(p[0].directivity_resolved, c.resolved) << c.isolation0 << " " << c.isolation1;
  }
}

}  // namespace
}  // namespace brevantis::fullwave
