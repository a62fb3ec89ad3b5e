// The part the shop makes from a layout: hole centres from the datums
// worked out by hand (one row and pairs, inches and mm), the decimals a
// tolerance calls for, and the shop's and the engineer's hole tables.

#include "drawing/wall_part.hpp"

#include <gtest/gtest.h>

#include <string>

#include "drawing/hole_table.hpp"

namespace brevantis {
namespace {

// Three apertures in a guide 0.9 x 0.4 inch with a 0.05 inch wall:
// diameters 0.1, 0.15, 0.1 inch at 0.2 inch from the side wall, spaced 0.25
// then 0.4 inch; the first hole's centre is 0.45 + 0.05 inch from the
// plate's end, every Y 0.05 inch (the side wall) beyond the edge distance.
WallLayout three_apertures(bool pairs) {
  WallLayout w;
  w.a = 0.9;
  w.b = 0.4;
  w.t = 0.05;
  const double dia[] = {0.1, 0.15, 0.1}, z[] = {0.0, 0.25, 0.65};
  for (int32_t i = 0; i < 3; ++i) {
    w.holes.push_back({i + 1, dia[i], z[i], 0.2, 0.01 * (i + 1)});
    if (pairs) w.holes.push_back({i + 1, dia[i], z[i], 0.7, 0.01 * (i + 1)});
  }
  w.length = 0.65 + 0.1;
  return w;
}

TEST(WallPart, DecimalsAreOneDigitFinerThanTheTolerance) {
  struct Case {
    double tolerance;
    LengthUnit unit;
    int32_t decimals;
  };
  for (const Case& c : {Case{0.001, LengthUnit::inch, 4}, Case{0.0005, LengthUnit::inch, 5},
                        Case{0.002, LengthUnit::inch, 4}, Case{0.01, LengthUnit::inch, 3},
                        Case{0.5, LengthUnit::inch, 3}, Case{1e-9, LengthUnit::inch, 6},
                        Case{0.0254, LengthUnit::mm, 3}, Case{0.1, LengthUnit::mm, 2}, Case{0.0, LengthUnit::mm, 5}}) {
    EXPECT_EQ(decimals_for(c.tolerance, c.unit), c.decimals) << c.tolerance;
  }
}

TEST(WallPart, CentresRunFromThePlatesEndAndTheOutsideOfTheSideWall) {
  const WallPart p = wall_part(three_apertures(true), LengthUnit::inch, ShopTolerances{});
  EXPECT_EQ(p.decimals, 4);
  EXPECT_DOUBLE_EQ(p.width, 1.0);
  EXPECT_DOUBLE_EQ(p.length, 0.9 + 0.75);
  EXPECT_DOUBLE_EQ(p.centre_line(), 0.5);
  ASSERT_EQ(p.holes.size(), 6u);
  const double x[] = {0.5, 0.5, 0.75, 0.75, 1.15, 1.15}, y[] = {0.25, 0.75, 0.25, 0.75, 0.25, 0.75};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(p.holes[i].number, static_cast<int32_t>(i + 1));
    EXPECT_NEAR(p.holes[i].x, x[i], 1e-12) << i;
    EXPECT_NEAR(p.holes[i].y, y[i], 1e-12) << i;
    EXPECT_EQ(p.holes[i].partner, static_cast<int32_t>(i % 2 == 0 ? i + 2 : i));
    // The pair is symmetric about the centre line.
    if (i % 2 == 1) {
      EXPECT_NEAR(p.holes[i].y + p.holes[i - 1].y, 2 * p.centre_line(), 1e-12);
    }
  }
  const WallPart row = wall_part(three_apertures(false), LengthUnit::mm, ShopTolerances{});
  ASSERT_EQ(row.holes.size(), 3u);
  EXPECT_EQ(row.decimals, 3);  // +-0.0254 mm
  EXPECT_NEAR(row.holes[2].x, 1.15 * 25.4, 1e-9);
  EXPECT_NEAR(row.holes[2].y, 0.25 * 25.4, 1e-9);
  EXPECT_NEAR(row.holes[1].diameter, 3.81, 1e-9);
  EXPECT_EQ(row.holes[0].partner, 0);
}

TEST(WallPart, LengthsAreRoundedToTheDrawingsDecimals) {
  WallLayout w = three_apertures(false);
  w.holes[1].diameter = 0.123456;
  w.holes[1].z = 0.2512345;
  const WallPart p = wall_part(w, LengthUnit::inch, ShopTolerances{0.001, 0.002});
  EXPECT_DOUBLE_EQ(p.holes[1].diameter, 0.1235);
  EXPECT_DOUBLE_EQ(p.holes[1].x, 0.7512);
}

TEST(HoleTables, ShopTableHoldsNumbersCentresAndDiametersTheEngineersTheCouplings) {
  const WallPart in = wall_part(three_apertures(true), LengthUnit::inch, ShopTolerances{});
  EXPECT_EQ(hole_table_csv(in),
            "hole,x_in,y_in,diameter_in,diameter_tolerance_in\n"
            "1,0.5000,0.2500,0.1000,0.0010\n"
            "2,0.5000,0.7500,0.1000,0.0010\n"
            "3,0.7500,0.2500,0.1500,0.0010\n"
            "4,0.7500,0.7500,0.1500,0.0010\n"
            "5,1.1500,0.2500,0.1000,0.0010\n"
            "6,1.1500,0.7500,0.1000,0.0010\n");
  EXPECT_EQ(hole_coupling_csv(in),
            "hole,aperture,voltage_coupling_per_hole\n"
            "1,1,0.01\n2,1,0.01\n3,2,0.02\n4,2,0.02\n5,3,0.03\n6,3,0.03\n");
  // 0.0005 in is 0.0127 mm: the drawing in millimetres asks the round 0.01.
  const WallPart mm = wall_part(three_apertures(false), LengthUnit::mm, ShopTolerances{0.0005, 0.001});
  EXPECT_EQ(hole_table_csv(mm),
            "hole,x_mm,y_mm,diameter_mm,diameter_tolerance_mm\n"
            "1,12.700,6.350,2.540,0.010\n"
            "2,19.050,6.350,3.810,0.010\n"
            "3,29.210,6.350,2.540,0.010\n");
}

// A tolerance converted to the drawing's unit is a round number of it, never
// looser than asked; one already round stays as it is.
TEST(HoleTables, TolerancesAreRoundNumbersOfTheDrawingsUnit) {
  const struct {
    double given, drawn;
  } cases[] = {
      {0.001, 0.001},   {0.0025, 0.0025}, {0.05, 0.05},  {0.0254, 0.02},
      {0.0508, 0.05},   {0.0127, 0.01},   {0.127, 0.1},  {0.000393700787, 0.0002},
  };
  for (const auto& c : cases) EXPECT_NEAR(round_tolerance(c.given), c.drawn, 1e-12) << c.given;
}

}  // namespace
}  // namespace brevantis
