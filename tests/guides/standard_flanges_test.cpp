// The flanges of the standard guides: found by their names as engineers
// write them, each guide's default its MIL cover flange where listed, and
// every flange's figures consistent with its guide's bore (a figure typed
// wrong puts a bolt hole into the bore or the bore past the outline).

#include "guides/standard_flanges.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "guides/standard_guides.hpp"

namespace brevantis {
namespace {

TEST(StandardFlanges, FoundByNameInTheUsualSpellings) {
  const struct {
    const char* written;
    const char* found;  // nullptr: none
  } cases[] = {
      {"UG-39/U", "UG-39/U"}, {"ug-39/u", "UG-39/U"}, {"UG 39/U", "UG-39/U"},   {"UBR 100", "UBR100"},
      {"ubr-140", "UBR140"},  {"UG-40B/U", "UG-40B/U"}, {"UG-99/U", nullptr}, {"", nullptr},
  };
  for (const auto& c : cases) {
    const StandardFlange* f = standard_flange_named(c.written);
    if (c.found == nullptr) {
      EXPECT_EQ(f, nullptr) << c.written;
    } else {
      ASSERT_NE(f, nullptr) << c.written;
      EXPECT_STREQ(f->name, c.found) << c.written;
    }
  }
}

TEST(StandardFlanges, AGuidesDefaultIsItsCoverFlange) {
  const struct {
    const char* guide;
    const char* flange;  // nullptr: none listed
  } cases[] = {
      {"WR-90", "UG-39/U"}, {"WR-62", "UG-419/U"}, {"WR-112", "UG-51/U"}, {"WR-28", "UG-599/U"},
      {"WR-51", "UBR180"},  {"WR-75", "UBR120"},   {"WR-137", nullptr},   {"WR-10", nullptr},
  };
  for (const auto& c : cases) {
    const StandardFlange* f = default_flange(c.guide);
    if (c.flange == nullptr) {
      EXPECT_EQ(f, nullptr) << c.guide;
    } else {
      ASSERT_NE(f, nullptr) << c.guide;
      EXPECT_STREQ(f->name, c.flange) << c.guide;
      EXPECT_FALSE(f->choke) << c.guide;
    }
  }
}

TEST(StandardFlanges, EveryFlangeHoldsItsGuidesBoreClearOfItsBolts) {
  for (const StandardFlange& f : standard_flanges()) {
    const StandardGuide* g = standard_guide_named(f.guide);
    ASSERT_NE(g, nullptr) << f.name;
    const double k = f.per_inch();
    const double a = g->a * k / 2, b = g->b * k / 2, r = f.bolt_diameter / 2;
    // Half the bore, then a bolt hole, within the outline; the bolt hole off the bore.
    EXPECT_LT(a, f.width / 2) << f.name;
    EXPECT_LT(b, f.height / 2) << f.name;
    EXPECT_LT(f.bolt_a + r, f.width / 2) << f.name;
    EXPECT_LT(f.bolt_b + r, f.height / 2) << f.name;
    const double clear = std::hypot(std::max(0.0, f.bolt_a - a), std::max(0.0, f.bolt_b - b)) - r;
    EXPECT_GT(clear, 0.02 * k) << f.name;
    EXPECT_GT(f.thickness, 0.0) << f.name;
  }
}

}  // namespace
}  // namespace brevantis
