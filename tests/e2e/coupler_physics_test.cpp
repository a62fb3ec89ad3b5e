// A physical sanity check of the whole chain: a 20 dB coupler that the
// program synthesises in WR-90 for 8.2 to 12.4 GHz, analysed at its design
// centre, must behave like a 20 dB coupler.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.hpp"

using namespace brevantis::testing;

namespace {

// The rows of the analysis table: the lines that follow the rule under the
// column titles, up to the first empty line.
std::vector<std::vector<double>> table_rows(const std::string& out) {
  std::vector<std::vector<double>> rows;
  const auto titles = out.find("(MHz)   VSWR   Phase");
  if (titles == std::string::npos) return rows;
  std::istringstream in(out.substr(titles));
  std::string line;
  std::getline(in, line);  // titles
  std::getline(in, line);  // rule
  while (std::getline(in, line) && line != "\r") {
    std::istringstream fields(line);
    std::vector<double> row;
    for (double v; fields >> v;) row.push_back(v);
    rows.push_back(row);
  }
  return rows;
}

TEST(CouplerPhysics, ASynthesised20dBCouplerCouplesTwentyDecibels) {
  const auto work = fresh_folder("physics");
  write_bytes(work / "BrevantisDEMO.DEF", delivered_defaults());
  // Synthesis: Chebyshev, one array, 20 dB, 7 apertures, WR-90, 8.2-12.4 GHz,
  // recommended spacing; dimensions: B 0.4, T 0.05, the suggested edge
  // distance, one row; analysis at the design centre only, copper, 125 uin.
  const std::string console =
      "2\n1\n1\n20\n7\n0.9\n8.2\n12.4\n1\n"
      "1\n0.4\n0.05\n\n1\n0\n"
      "1\n10.132\n10.132\n\n2\n2\n0\n"
      "4\n";
  const ProgramRun run = run_program_in(work, console);
  ASSERT_EQ(run.exit_status, 0) << run.err;
  const auto rows = table_rows(run.out);
  ASSERT_EQ(rows.size(), 1u) << run.out;
  const auto& r = rows[0];
  ASSERT_EQ(r.size(), 9u);
  const double vswr = r[1], thru = r[3], coupling = r[5], isolation = r[7];

  // 1 % of the power leaves through the coupled port: the thru loses
  // -10 log10(0.99) = 0.0436 dB, plus a little in the copper walls.
  const double coupled_share = -10.0 * std::log10(1.0 - std::pow(10.0, -coupling / 10.0));
  EXPECT_NEAR(coupling, 20.0, 0.25);
  EXPECT_GT(thru, coupled_share);
  EXPECT_LT(thru, coupled_share + 0.03);
  EXPECT_GT(isolation, coupling + 40.0);
  EXPECT_LT(vswr, 1.01);
  EXPECT_GE(vswr, 1.0);
}

// Holes towards the guide centre, where the electric term of each hole
// outweighs its longitudinal magnetic one: the synthesis sizes them for
// 20 dB, and the analysis at the design centre must find those 20 dB at the
// coupled port (the forward waves), not the holes' backward waves.
TEST(CouplerPhysics, HolesTowardsTheCentreStillCoupleTwentyDecibels) {
  for (const char* edge : {"0.25", "0.30", "0.35", "0.40"}) {
    const auto work = fresh_folder("physics_centre");
    write_bytes(work / "BrevantisDEMO.DEF", delivered_defaults());
    // As above, but no spacing correction and the holes at the edge distance.
    const std::string console = std::string("2\n1\n1\n20\n7\n0.9\n8.2\n12.4\n2\n") + "1\n0.4\n0.05\n" + edge +
                                "\n1\n0\n"
                                "1\n10.132\n10.132\n\n2\n2\n0\n"
                                "4\n";
    const ProgramRun run = run_program_in(work, console);
    ASSERT_EQ(run.exit_status, 0) << run.err;
    ASSERT_EQ(run.out.find("CAUTION"), std::string::npos) << "edge " << edge << "\n" << run.out;
    const auto rows = table_rows(run.out);
    ASSERT_EQ(rows.size(), 1u) << run.out;
    const double coupling = rows[0][5], isolation = rows[0][7];
    EXPECT_NEAR(coupling, 20.0, 0.3) << "edge " << edge;
    EXPECT_GT(isolation, coupling) << "edge " << edge;
  }
}

}  // namespace
