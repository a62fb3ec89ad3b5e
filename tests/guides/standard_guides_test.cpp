// The standard guide series: sizes stated here from IEC 60153-2 (inside
// dimensions in millimetres), the bands checked against the guides' own
// cut-offs, and the names as engineers spell them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guides/standard_guides.hpp"

namespace brevantis {
namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kLightGHzInch = 11.80285;  // c in inches per nanosecond

TEST(StandardGuides, SizesAsTheStandardStatesThemInMillimetres) {
  const struct {
    const char* iec;
    double width_mm, height_mm, low, high;
  } sizes[] = {
      {"R14", 165.10, 82.55, 1.15, 1.72},   {"R32", 72.14, 34.04, 2.6, 3.95},
      {"R100", 22.86, 10.16, 8.2, 12.4},    {"R220", 10.668, 4.318, 18.0, 26.5},
      {"R320", 7.112, 3.556, 26.5, 40.0},   {"R900", 2.540, 1.270, 75.0, 110.0},
      {"R2600", 0.864, 0.432, 220.0, 325.0},
  };
  // The standard states millimetres to 0.01 mm or finer.
  for (const auto& s : sizes) {
    const StandardGuide* g = standard_guide_named(s.iec);
    ASSERT_NE(g, nullptr) << s.iec;
    EXPECT_NEAR(g->a * kMmPerInch, s.width_mm, 0.005) << s.iec;
    EXPECT_NEAR(g->b * kMmPerInch, s.height_mm, 0.005) << s.iec;
    EXPECT_FLOAT_EQ(g->low, static_cast<float>(s.low)) << s.iec;
    EXPECT_FLOAT_EQ(g->high, static_cast<float>(s.high)) << s.iec;
  }
  EXPECT_FLOAT_EQ(*standard_guide_named("WR-90")->wall, 0.05f);
  EXPECT_FLOAT_EQ(*standard_guide_named("WR-284")->wall, 0.08f);
  EXPECT_FALSE(standard_guide_named("WR-3")->wall.has_value());
}

// Each recommended band lies above the TE10 cut-off c/2a and below the next
// mode's, c/a (TE20) or c/2b (TE01): a typo in a dimension or an edge shows.
TEST(StandardGuides, EveryBandIsSingleModeAndTheSeriesRunsDownInSize) {
  const auto all = standard_guides();
  ASSERT_EQ(all.size(), 34u);
  for (std::size_t k = 0; k < all.size(); ++k) {
    const StandardGuide& g = all[k];
    const double te10 = kLightGHzInch / (2 * g.a);
    const double next = std::min(kLightGHzInch / g.a, kLightGHzInch / (2 * g.b));
    EXPECT_GT(g.low, 1.2 * te10) << g.eia;
    EXPECT_LT(g.high, next) << g.eia;
    EXPECT_LT(g.b, g.a) << g.eia;
    if (g.wall) {
      EXPECT_LT(*g.wall, g.b) << g.eia;
    }
    if (k > 0) {
      EXPECT_LT(g.a, all[k - 1].a) << g.eia;
      EXPECT_GT(g.low, all[k - 1].low) << g.eia;
    }
    EXPECT_EQ(standard_guide_named(g.eia), &g);
    EXPECT_EQ(standard_guide_named(g.iec), &g);
    EXPECT_EQ(standard_guide_named(g.wg), &g) << g.wg;
  }
}

TEST(StandardGuides, UsualSpellingsFindTheGuide) {
  const struct {
    const char* written;
    const char* eia;
  } names[] = {
      {"WR-90", "WR-90"},  {"WR90", "WR-90"},    {"wr-90", "WR-90"},  {"WR 90", "WR-90"}, {"wr_90", "WR-90"},
      {"R100", "WR-90"},   {"r-100", "WR-90"},   {"R 100", "WR-90"},  {"WR-090", "WR-90"}, {"WR-6.5", "WR-6"},
      {"wr2300", "WR-2300"}, {"R3", "WR-2300"},  {"WR-42", "WR-42"},  {"R220", "WR-42"},
      // The British names of the RCSC series.
      {"WG16", "WR-90"},   {"wg-16", "WR-90"},   {"WG 18", "WR-62"},  {"WG10", "WR-284"}, {"WG9A", "WR-340"},
      {"wg11a", "WR-229"}, {"WG0.0", "WR-2300"}, {"WG0", "WR-2100"},  {"WG22", "WR-28"},  {"WG32", "WR-3"},
  };
  for (const auto& n : names) {
    const StandardGuide* g = standard_guide_named(n.written);
    ASSERT_NE(g, nullptr) << n.written;
    EXPECT_STREQ(g->eia, n.eia) << n.written;
  }
  for (const char* unknown : {"WR-91", "R101", "WR", "X-band", "", "WR-90x", "WG", "WG33", "WG9", "WG16A"}) {
    EXPECT_EQ(standard_guide_named(unknown), nullptr) << unknown;
  }
}

TEST(StandardGuides, AnUnknownNameIsAnsweredWithTheNearestSizes) {
  EXPECT_EQ(nearest_guide_names("WR-91"), (std::vector<std::string>{"WR-90 (R100)", "WR-75 (R120)", "WR-112 (R84)"}));
  EXPECT_EQ(nearest_guide_names("R105"), (std::vector<std::string>{"WR-90 (R100)", "WR-75 (R120)", "WR-112 (R84)"}));
  EXPECT_EQ(nearest_guide_names("WR-2400"),
            (std::vector<std::string>{"WR-2300 (R3)", "WR-2100 (R4)", "WR-1800 (R5)"}));
  EXPECT_EQ(nearest_guide_names("X-band"), (std::vector<std::string>{"WR-2300 (R3) to WR-3 (R2600)"}));
}

}  // namespace
}  // namespace brevantis
