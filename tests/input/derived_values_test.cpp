// The values the dialogue derives from its answers, against the worked
// figures of WR-90 (a = 0.9 inch, band 8.2 to 12.4 GHz) and the counting
// rules of superimposed arrays.

#include "input/derived_values.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "state/guide_wavelength.hpp"

namespace brevantis {
namespace {

TEST(DerivedValues, Wr90BandSpacingAndDesignCentre) {
  DesignState st;
  set_guide_width(st, 0.9f);
  EXPECT_NEAR(st.blk1.lc10, 1.8, 1e-6);
  EXPECT_NEAR(st.blk1.fc10, 6.557, 5e-4);  // c / 2a
  EXPECT_NEAR(te20_cutoff(0.9f), 13.114, 5e-4);
  st.blk1.fg1 = 8.2f;
  st.blk1.fg2 = 12.4f;
  st.blk1.lg1 = guide_wavelength(st.blk1.fg1, st.blk1.lc10);
  float qwave = 0;
  band_spacing(st.blk1, qwave, 0.0f);
  EXPECT_NEAR(st.blk1.lg1, 2.3971, 1e-4);
  EXPECT_NEAR(st.blk1.lg2, 1.1215, 1e-4);
  EXPECT_NEAR(st.blk1.lg0, 1.5281, 1e-4);  // 2 lg1 lg2 / (lg1 + lg2)
  EXPECT_FLOAT_EQ(qwave, 0.382f);           // a quarter of lg0, to a thousandth
  EXPECT_NEAR(st.blk1.fg0, 10.132, 1e-3);   // the frequency whose guide wavelength is lg0
  EXPECT_NEAR(guide_wavelength(st.blk1.fg0, st.blk1.lc10), st.blk1.lg0, 1e-5);

  band_spacing(st.blk1, qwave, 6.25f);
  EXPECT_NEAR(qwave, 0.382 * 1.0625, 1e-6);
  // Flatness: tan(pi x / a) is the guide wavelength at fg0 over 2a.
  const float xs = suggested_edge_distance(st);
  EXPECT_NEAR(xs, 0.2016, 1e-4);
  EXPECT_NEAR(std::tan(M_PI * xs / 0.9), st.blk1.lg0 / 1.8, 1e-4);
}

TEST(DerivedValues, SuperimposedArraysCountAndLimit) {
  const struct {
    int32_t nholes, marrys, ntotal;
  } composites[] = {{5, 3, 11}, {4, 2, 6}, {5, 2, 8}, {3, 24, 49}, {33, 2, 50}, {2, 49, 50}, {4, 3, 8}};
  for (const auto& c : composites) {
    EXPECT_EQ(composite_total(c.nholes, c.marrys), c.ntotal) << c.nholes << " x " << c.marrys;
  }
  const struct {
    int32_t nholes, most;
  } limits[] = {{2, 49}, {3, 24}, {10, 9}, {20, 4}, {33, 2}};
  for (const auto& l : limits) {
    EXPECT_EQ(max_arrays(l.nholes), l.most) << l.nholes;
    EXPECT_LE(composite_total(l.nholes, l.most), 50) << l.nholes;
    EXPECT_GT(composite_total(l.nholes, l.most + 1), 50) << l.nholes;
  }
}

TEST(DerivedValues, WallMaterialInLossUnits) {
  Blk2 m;
  set_wall_material(m, 2.5f, 32.0f);
  EXPECT_NEAR(m.res, 9.8425e-07, 1e-10);  // micro-ohm-cm to ohm-inch: 1e-6 / 2.54
  EXPECT_NEAR(m.sr, 3.2e-05, 1e-10);      // micro-inch to inch
  EXPECT_EQ(m.res1, 2.5f);
  EXPECT_EQ(m.sr1, 32.0f);
}

}  // namespace
}  // namespace brevantis
