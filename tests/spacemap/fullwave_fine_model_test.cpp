// The full-wave fine model: the solver's model of a tuning's coupler, and
// one evaluation through the engine on a coarse grid set against the
// analysis of the same coupler.

#include "spacemap/fullwave_fine_model.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "support/synthesised_coupler.hpp"

namespace brevantis::spacemap {
namespace {

TEST(SolverModel, PlacesEveryHoleAndBothOfAPairInMillimetres) {
  tuning::Coupler c = testing::wr90_20db_n7().coupler;
  c.st.blk3.pair = 2.0f;
  const fullwave::CouplerModel m = solver_model(c);
  EXPECT_NEAR(m.a, 22.86, 1e-4);
  EXPECT_NEAR(m.b, 10.16, 1e-4);
  EXPECT_NEAR(m.t, 1.27, 1e-4);
  ASSERT_EQ(m.holes.size(), 14u);
  double z = 0;
  for (int32_t k = 1; k <= 7; ++k) {
    const fullwave::Hole& first = m.holes[static_cast<std::size_t>(2 * (k - 1))];
    const fullwave::Hole& second = m.holes[static_cast<std::size_t>(2 * k - 1)];
    EXPECT_NEAR(first.z, z, 1e-4);
    EXPECT_NEAR(second.z, z, 1e-4);
    EXPECT_NEAR(first.x, c.edge(k) * 25.4, 1e-4);
    EXPECT_NEAR(second.x, 22.86 - c.edge(k) * 25.4, 1e-4);
    EXPECT_NEAR(first.diameter, c.dia(k) * 25.4, 1e-4);
    z += c.al(k) * 25.4;
  }
  c.st.blk3.pair = 1.0f;
  EXPECT_EQ(solver_model(c).holes.size(), 7u);
}

// The webs of metal: between neighbours the spacing less the two radii, to
// the side wall the edge distance less the radius, between a pair's holes
// the width less twice the edge distance and a diameter.
TEST(ThinnestWeb, IsTheNarrowestOfEveryWeb) {
  tuning::Coupler c = testing::wr90_20db_n7().coupler;
  c.st.blk3.ntotal = 2;
  c.st.blk3.pair = 1.0f;
  c.dia(1) = 0.2f;
  c.dia(2) = 0.3f;
  c.edge(1) = c.edge(2) = 0.2f;
  c.al(1) = 0.4f;
  c.al(2) = 0.0f;
  EXPECT_NEAR(thinnest_web(c), 0.05, 1e-6);  // hole 2 to the side wall
  c.al(1) = 0.27f;
  EXPECT_NEAR(thinnest_web(c), 0.02, 1e-6);  // between the holes
  c.al(1) = 0.4f;
  c.st.blk3.pair = 2.0f;
  c.edge(1) = c.edge(2) = 0.32f;
  EXPECT_NEAR(thinnest_web(c), 0.9 - 0.64 - 0.3, 1e-6);  // hole 2's pair overlaps: negative
}

// Two holes of 0.25 in a quarter guide wavelength apart: the staircase of a
// coarse grid couples more than a round hole (2 to 4 dB for one such hole),
// so the fine model's coupling must lie within a few dB of the analysis',
// and the pair's backward waves cancel in both near the design centre.
TEST(FullwaveFineModel, CouplesAsTheAnalysisWithinWhatACoarseGridAllows) {
  if (access(BREVANTIS_OPENEMS, X_OK) != 0) GTEST_SKIP() << "openEMS is not installed (Debian package openems)";
  tuning::Coupler c = testing::wr90_20db_n7().coupler;
  c.st.blk3.ntotal = 2;
  c.st.blk3.pair = 1.0f;
  c.dia(1) = c.dia(2) = 0.25f;
  c.edge(1) = c.edge(2) = 0.2f;
  c.al(1) = 0.382f;
  c.al(2) = 0.0f;
  FineModelSettings s;
  s.level = fullwave::named_level("coarse");
  s.placements = {0.0};
  s.control.program = BREVANTIS_OPENEMS;
  s.scratch = (std::filesystem::temp_directory_path() / ("brevantis-spacemap-" + std::to_string(getpid()))).string();
  int started = 0;
  s.starting = [&](int, int) { ++started; };
  std::string problem;
  const std::vector<float> f{8.2f, 10.3f, 12.4f};
  const std::optional<tuning::BandResponse> fine = fullwave_fine_model(s, problem)(c, f);
  std::filesystem::remove_all(s.scratch);
  ASSERT_TRUE(fine) << problem;
  EXPECT_EQ(started, 1);
  const tuning::BandResponse coarse = tuning::coarse_response(c, f);
  for (std::size_t k = 0; k < f.size(); ++k) {
    const double fine_db = -20 * std::log10(fine->coupled[k]);
    const double coarse_db = -20 * std::log10(coarse.coupled[k]);
    EXPECT_LT(fine_db, coarse_db + 1.0) << f[k];
    EXPECT_GT(fine_db, coarse_db - 6.0) << f[k];
    EXPECT_LT(fine->reflected[k], 0.1) << f[k];
  }
  // Near the centre the two backward waves cancel: isolation well below coupling.
  EXPECT_LT(fine->isolated[1], 0.3 * fine->coupled[1]);
}

}  // namespace
}  // namespace brevantis::spacemap
