// A plot names the guide of a coupler by the standard series, every WR size
// and not only the ten the console lists, and falls back on the standard's
// recommended band when the input states no band of its own.

#include "plots/plot_titles.hpp"

#include <gtest/gtest.h>

#include <string>

namespace brevantis {
namespace {

// One row of 3 apertures from an aperture file in a guide a by b inches.
ExportCase in_guide(float a, float b) {
  ExportCase c;
  c.name = "holes.dat";
  c.a = a;
  c.b = b;
  c.t = 0.04f;
  c.pair = 1.0f;
  c.coupler.ntotal = 3;
  return c;
}

TEST(PlotTitles, GuidesAreNamedAndBandedByTheStandardSeries) {
  const struct {
    const char* name;
    float a, b;  // inches
    const char* guide;
    double lo, hi;
    const char* band;
  } cases[] = {
      // Sizes as the standard states them: WR-90 22.86 x 10.16 mm, 8.2 to
      // 12.4 GHz; WR-51 12.954 x 6.477 mm, 15 to 22 GHz; WR-34 8.636 x
      // 4.318 mm, 22 to 33 GHz; WR-650 165.1 x 82.55 mm, 1.15 to 1.72 GHz;
      // WR-10 2.54 x 1.27 mm, 75 to 110 GHz. Only WR-90 is in the console's
      // table of ten.
      {"WR-90", 0.9f, 0.4f, "in WR-90", 8.2, 12.4, "WR-90 band"},
      {"WR-51", 0.51f, 0.255f, "in WR-51", 15.0, 22.0, "WR-51 band"},
      {"WR-34 typed in millimetres", 8.636f / 25.4f, 4.318f / 25.4f, "in WR-34", 22.0, 33.0, "WR-34 band"},
      {"WR-650", 6.5f, 3.25f, "in WR-650", 1.15, 1.72, "WR-650 band"},
      {"WR-10 as a report prints it", 0.1000f, 0.0500f, "in WR-10", 75.0, 110.0, "WR-10 band"},
      // A guide of no standard size: its dimensions, and the usual TE10
      // band, 1.25 to 1.9 times the cut-off 11.80285 / (2 a) GHz.
      {"no standard size", 0.95f, 0.45f, "in a 0.95 x 0.45 in guide", 7.7650, 11.8028, "Usual TE10 band"},
      {"WR-90's width, another height", 0.9f, 0.45f, "in a 0.9 x 0.45 in guide", 8.1964, 12.4586,
       "Usual TE10 band"},
  };
  for (const auto& g : cases) {
    const ExportCase c = in_guide(g.a, g.b);
    const std::string title = plot_title(c, 20.0f, 10.0f);
    EXPECT_EQ(title, std::string("Coupler of 20.00 dB at 10 GHz: one row of 3 apertures ") + g.guide) << g.name;
    const Band band = plot_band(c);
    EXPECT_NEAR(band.lo, g.lo, 5e-4) << g.name;
    EXPECT_NEAR(band.hi, g.hi, 5e-4) << g.name;
    EXPECT_EQ(band.name, g.band) << g.name;
  }
}

}  // namespace
}  // namespace brevantis
