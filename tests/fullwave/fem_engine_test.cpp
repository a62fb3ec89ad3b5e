// The finite elements where the answer is known, through the real solver on
// small models (seconds to half a minute each on two threads): a solid wall,
// one 0.25 in hole against a converged conformal solution made outside this
// project, the reduced-order sweep against direct solves at frequencies it
// was not built on, and the problem cut by each of its symmetries against
// the model without it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fullwave/child_process.hpp"
#include "fullwave/engine.hpp"
#include "fullwave/fem/fem_output.hpp"
#include "fullwave/fem/fem_request.hpp"
#include "fullwave/passivity.hpp"
#include "fullwave/wall_loss.hpp"

namespace brevantis::fullwave {
namespace {

namespace fs = std::filesystem;

double db(Complex v) { return -20 * std::log10(std::abs(v)); }

double column_power(const Matrix& s) {
  double p = 0;
  for (int i = 0; i < 4; ++i) p += std::norm(s[i][0]);
  return p;
}

// WR-90 with a 0.05 in wall, one 0.25 in hole 0.2 in from the side wall.
CouplerModel one_hole() { return {22.86, 10.16, 1.27, {{0, 5.08, 6.35}}}; }

class FemEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    settings = installed_engines(2, 1);
    if (settings.python.empty()) GTEST_SKIP() << "no finite elements (python3-dolfinx-complex, python3-gmsh)";
    scratch = fs::temp_directory_path() / ("brevantis-fem-test-" + std::to_string(getpid()));
    fs::create_directories(scratch);
  }
  void TearDown() override { fs::remove_all(scratch); }

  EngineAnswer verify(const CouplerModel& m, const std::vector<double>& f, const std::string& mesh) {
    EngineAnswer out;
    const std::string problem =
        engine_named("fem")->run({m, {8.2, 12.4, f}, mesh}, settings, scratch.string(), [](double) {}, out);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(unphysical_estimate(out.estimate, f), "");
    return out;
  }

  // The solver on a request with extra keys, as the engine runs it.
  // answered: the frequencies the answer holds (f, and any only reduced).
  fem::FemAnswer solve(const CouplerModel& m, const std::vector<double>& f, const fem::FemLevel& level,
                       const std::string& extra, std::vector<double> answered = {}) {
    std::string request = fem::request_json(m, {8.2, 12.4, f}, level);
    request.insert(request.rfind('}'), ", " + extra);
    const fs::path folder = scratch / "run";
    fs::create_directories(folder);
    std::ofstream(folder / "request.json") << request;
    const ChildEnd end = run_child({{settings.python, settings.fem_script, "request.json"},
                                    folder.string(),
                                    {{"PETSC_DIR", "/usr/lib/petscdir/petsc-complex"}, {"OPENBLAS_NUM_THREADS", "2"}, {"TMPDIR", folder.string()}}},
                                   [](std::string_view) {}, [] { return false; });
    EXPECT_TRUE(ended_well(end)) << end.tail;
    std::ifstream in(folder / "answer.txt");
    std::stringstream text;
    text << in.rdbuf();
    fem::FemAnswer answer;
    EXPECT_EQ(read_answer(text.str(), answered.empty() ? f : answered, answer), "");
    return answer;
  }

  EngineSettings settings;
  fs::path scratch;
};

TEST_F(FemEngine, ASolidWallCouplesNothingAndPassesEverything) {
  const EngineAnswer a = verify({22.86, 10.16, 1.27, {}}, {8.2, 10.3, 12.4}, "coarse");
  for (const FullWavePoint& p : a.estimate) {
    EXPECT_LT(std::abs(p.s[2][0]), 1e-6);
    EXPECT_LT(std::abs(p.s[3][0]), 1e-6);
    EXPECT_LT(std::abs(db(p.s[1][0])), 0.001);
    EXPECT_NEAR(column_power(p.s), 1, 1e-4);
  }
}

TEST_F(FemEngine, LossyWallsLoseWhatTheModelsAttenuationSays) {
  // Aluminum (4 micro-ohm-cm) of 125 micro-inches, as the model holds it:
  // the straight guide's 0.1 m of leads lose 0.025 to 0.035 dB, which the
  // reference planes take off with the model's attenuation; what is left is
  // the difference of the two losses. With a hole the column loses power.
  const std::vector<double> f{8.2, 12.4};
  const std::vector<WallLoss> walls = wall_losses(0.9f, 0.4f, 4 * 3.937008e-07f, 125e-6f, f);
  ASSERT_EQ(walls.size(), 2u);
  EngineAnswer plain, holed;
  ASSERT_EQ(engine_named("fem")->run({{22.86, 10.16, 1.27, {}}, {8.2, 12.4, f}, "coarse", walls}, settings,
                                     scratch.string(), [](double) {}, plain),
            "");
  ASSERT_EQ(engine_named("fem")->run({one_hole(), {8.2, 12.4, f}, "coarse", walls}, settings, scratch.string(),
                                     [](double) {}, holed),
            "");
  for (size_t k = 0; k < f.size(); ++k) {
    EXPECT_LT(std::abs(db(plain.estimate[k].s[1][0])), 0.001) << f[k];
    EXPECT_LT(column_power(holed.estimate[k].s), 1 - 2e-5) << f[k];
    EXPECT_GT(column_power(holed.estimate[k].s), 1 - 1e-3) << f[k];
  }
}

TEST_F(FemEngine, OneHoleAtTheCoarseMeshIsTheConformalSolutionWithinItsUncertainty) {
  // An outside solver with curved second-order tetrahedra, degree 2 and 3
  // and four rim refinements (agreeing within 0.02 dB) gave 41.52, 41.88
  // and 40.34 dB.
  const std::vector<double> f{8.2, 10.3, 12.4}, outside{41.52, 41.88, 40.34};
  const EngineAnswer a = verify(one_hole(), f, "coarse");
  ASSERT_EQ(a.estimate.size(), 3u);
  for (size_t k = 0; k < f.size(); ++k) {
    const FullWavePoint& p = a.estimate[k];
    EXPECT_NEAR(p.coupling.value, outside[k], 0.15) << f[k];
    EXPECT_LE(std::abs(p.coupling.value - outside[k]), p.coupling.uncertainty + 0.02) << f[k];
    EXPECT_NEAR(p.coupling.value, db(p.s[2][0]), 1e-9);  // the figure is the matrix's
    EXPECT_NEAR(column_power(p.s), 1, 1e-4) << f[k];
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) EXPECT_EQ(p.s[i][j], p.s[j][i]);
    }
    // Thru and coupled waves in quadrature, as a lossless symmetric coupler's are.
    EXPECT_NEAR(std::abs(std::arg(p.s[1][0] / p.s[2][0])), 3.14159265 / 2, 0.02) << f[k];
  }
  ASSERT_EQ(a.runs.size(), 2u);
  EXPECT_EQ(a.runs[0].name, "rough");
  EXPECT_EQ(a.runs[1].name, "coarse");
}

TEST_F(FemEngine, TheReducedSweepIsTheDirectSolveAwayFromItsSnapshots) {
  std::vector<double> band;
  for (int k = 0; k <= 20; ++k) band.push_back(8.2 + 0.21 * k);
  const std::vector<double> away{8.305, 10.195, 12.295};
  const fem::FemLevel rough{"rough", 12, 2};
  std::string listed;
  for (double f : away) listed += (listed.empty() ? "" : ", ") + std::to_string(f);
  std::vector<double> answered = band;
  answered.insert(answered.end(), away.begin(), away.end());
  const fem::FemAnswer reduced = solve(one_hole(), band, rough, "\"reduced_only\": [" + listed + "]", answered);
  const fem::FemAnswer direct = solve(one_hole(), away, rough, "\"max_solves\": 3");
  ASSERT_EQ(reduced.s.size(), band.size() + away.size());
  ASSERT_EQ(direct.s.size(), away.size());
  EXPECT_EQ(direct.solves, 4 * 3);
  for (size_t k = 0; k < away.size(); ++k) {
    const Matrix& r = reduced.s[band.size() + k];
    const Matrix& d = direct.s[k];
    EXPECT_NEAR(db(r[2][0]), db(d[2][0]), 0.01) << away[k];
    EXPECT_NEAR(db(r[3][0]), db(d[3][0]), 0.01) << away[k];
    EXPECT_NEAR(db(r[1][0]), db(d[1][0]), 0.001) << away[k];
  }
}

TEST_F(FemEngine, ThePairCutByItsSymmetriesIsTheWholePair) {
  // A pair of 0.2 in holes at one place: its own mirror image across the
  // guide's centre line and end for end. Cut into eighths (two of four
  // problems a quarter each) against the guide whole with the wall's
  // mirror alone: the meshes differ, so they agree to the rough level's
  // error, far inside what a wrong sign or a lost half would do.
  const CouplerModel pair{22.86, 10.16, 1.27, {{0, 5.08, 5.08}, {0, 22.86 - 5.08, 5.08}}};
  const std::vector<double> f{9.0, 12.0};
  const fem::FemLevel rough{"rough", 12, 2};
  const fem::FemAnswer cut = solve(pair, f, rough, "\"use_symmetry\": true");
  const fem::FemAnswer whole = solve(pair, f, rough, "\"use_symmetry\": false");
  EXPECT_EQ(cut.symmetries, "wall centre-line end-for-end");
  EXPECT_EQ(whole.symmetries, "wall");
  ASSERT_EQ(cut.s.size(), 2u);
  ASSERT_EQ(whole.s.size(), 2u);
  for (size_t k = 0; k < f.size(); ++k) {
    EXPECT_NEAR(db(cut.s[k][2][0]), db(whole.s[k][2][0]), 0.2) << f[k];
    EXPECT_NEAR(db(cut.s[k][1][0]), db(whole.s[k][1][0]), 0.001) << f[k];
    EXPECT_LT(std::abs(std::arg(cut.s[k][2][0] / whole.s[k][2][0])), 0.02) << f[k];
    EXPECT_NEAR(db(cut.s[k][3][0]), db(whole.s[k][3][0]), 1.0) << f[k];
  }
}

TEST_F(FemEngine, TheWallsMirrorIsTheWholeCoupler) {
  // One hole: the even and odd problems on guide one with half the wall
  // against both guides and the whole wall, every port driven.
  const std::vector<double> f{9.0, 12.0};
  const fem::FemLevel rough{"rough", 12, 2};
  const fem::FemAnswer cut = solve(one_hole(), f, rough, "\"use_symmetry\": false");
  const fem::FemAnswer whole = solve(one_hole(), f, rough, "\"whole_model\": true");
  EXPECT_EQ(whole.symmetries, "none");
  EXPECT_EQ(whole.problems, 1);
  ASSERT_EQ(cut.s.size(), 2u);
  ASSERT_EQ(whole.s.size(), 2u);
  for (size_t k = 0; k < f.size(); ++k) {
    const Matrix& c = cut.s[k];
    const Matrix& w = whole.s[k];
    EXPECT_NEAR(db(c[2][0]), db(w[2][0]), 0.2) << f[k];   // coupled
    EXPECT_NEAR(db(c[3][0]), db(w[3][0]), 1.0) << f[k];   // isolated
    EXPECT_NEAR(db(c[1][0]), db(w[1][0]), 0.001) << f[k];  // thru
    EXPECT_LT(std::abs(std::arg(c[2][0] / w[2][0])), 0.02) << f[k];
    // The whole model's own columns are each other's mirror images.
    EXPECT_NEAR(std::abs(w[2][3] - w[1][0]), 0, 1e-3) << f[k];
    EXPECT_NEAR(std::abs(w[3][0] - w[0][3]), 0, 1e-4) << f[k];
  }
}

}  // namespace
}  // namespace brevantis::fullwave
