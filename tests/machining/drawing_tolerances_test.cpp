// The drawing's tolerances from a design file's [tolerance]: its diameter,
// and the larger of its edge distance and spacing for positions, where given
// above 0; else the shop's +-0.001 in on diameters and +-0.002 in on
// positions. A wall tolerance is no tolerance of the wall's drawing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coupler/design_checks.hpp"
#include "coupler/design_file.hpp"
#include "coupler/tuning_plan.hpp"
#include "machining/wall_files.hpp"

namespace brevantis {
namespace {

constexpr const char* kCoupler =
    "[coupler]\nlaw = \"chebyshev\"\ncoupling_db = 20\napertures = 7\nholes = \"one\"\n"
    "[guide]\nstandard = \"WR-90\"\n";

ShopTolerances tolerances_of(const std::string& extra, bool millimetres = false) {
  DesignFile f;
  EXPECT_EQ(read_design_file(kCoupler + extra, "d.toml", f), "");
  Design d;
  std::vector<std::string> cautions;
  EXPECT_EQ(check_design(f, d, cautions), "");
  TuningPlan plan;
  EXPECT_EQ(check_tuning(f, d, plan), "");
  return drawing_tolerances(f, plan, millimetres);
}

TEST(DrawingTolerances, AreTheToleranceSectionsWhereGivenElseTheShops) {
  struct Case {
    const char* name;
    std::string extra;
    double diameter, position;  // inches
  };
  const std::vector<Case> cases{
      {"no [tolerance]", "", 0.001, 0.002},
      {"a diameter alone", "[tolerance]\ndiameter = 0.0005\n", 0.0005, 0.002},
      {"edge distance above spacing", "[tolerance]\nedge_distance = 0.003\nspacing = 0.0025\n", 0.001, 0.003},
      {"spacing above edge distance", "[tolerance]\nedge_distance = 0.001\nspacing = 0.004\n", 0.001, 0.004},
      {"zeros keep the shop's", "[tolerance]\ndiameter = 0\nedge_distance = 0\nspacing = 0\n", 0.001, 0.002},
      {"a wall tolerance alone", "[tolerance]\nwall = 0.002\n", 0.001, 0.002},
      {"in millimetres", "[tolerance]\ndiameter = \"0.0254 mm\"\nspacing = \"0.127 mm\"\n", 0.001, 0.005},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ShopTolerances t = tolerances_of(c.extra);
    EXPECT_NEAR(t.diameter, c.diameter, 1e-9);
    EXPECT_NEAR(t.position, c.position, 1e-9);
  }
}

// A drawing in millimetres takes round millimetres where the design gives
// none (a shop in mm writes +-0.025, not the +-0.0254 of 0.001 in); what the
// design gives it keeps.
TEST(DrawingTolerances, TheShopsDefaultsAreRoundInTheDrawingsUnit) {
  constexpr double kMm = 1 / 25.4;  // inches
  const ShopTolerances none = tolerances_of("", true);
  EXPECT_NEAR(none.diameter, 0.025 * kMm, 1e-12);
  EXPECT_NEAR(none.position, 0.05 * kMm, 1e-12);
  const ShopTolerances given = tolerances_of("[tolerance]\ndiameter = 0.0005\n", true);
  EXPECT_NEAR(given.diameter, 0.0005, 1e-9);
  EXPECT_NEAR(given.position, 0.05 * kMm, 1e-12);
}

}  // namespace
}  // namespace brevantis
