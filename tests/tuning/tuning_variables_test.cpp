// The map between a coupler and the tuning's vector.

#include <gtest/gtest.h>

#include "tuning/tuning_variables.hpp"

namespace brevantis::tuning {
namespace {

Coupler five_holes() {
  Coupler c;
  c.st.blk3.ntotal = 5;
  for (int32_t k = 1; k <= 5; ++k) {
    c.dia(k) = 0.1f * static_cast<float>(k);
    c.edge(k) = 0.2f + 0.01f * static_cast<float>(k);
    c.al(k) = k < 5 ? 0.4f : 0.0f;
  }
  return c;
}

TEST(TuningVariables, SymmetricDiametersThenEdgeThenSpacing) {
  const Coupler c = five_holes();
  const TuningVariables vars(c, {});
  ASSERT_EQ(vars.size(), 5);  // holes 1-5, 2-4, 3; edge; spacing
  EXPECT_EQ(vars.values_of(c), (std::vector<double>{c.dia(1), c.dia(2), c.dia(3), c.edge(1), c.al(1)}));

  Coupler moved = c;
  vars.apply({0.11, 0.22, 0.33, 0.25, 0.38}, moved);
  const float dia[] = {0.11f, 0.22f, 0.33f, 0.22f, 0.11f};
  for (int32_t k = 1; k <= 5; ++k) {
    EXPECT_EQ(moved.dia(k), dia[k - 1]) << k;
    EXPECT_EQ(moved.edge(k), 0.25f) << k;
    EXPECT_EQ(moved.al(k), k < 5 ? 0.38f : 0.0f) << k;
  }
  EXPECT_EQ(vars.index_of(Quantity::diameter, 4), 1);
  EXPECT_EQ(vars.index_of(Quantity::spacing, 5), -1);
}

TEST(TuningVariables, FrozenQuantitiesKeepTheStartingValues) {
  const Coupler c = five_holes();
  const TuningVariables vars(c, {.diameters = false, .edge = true, .spacing = false});
  ASSERT_EQ(vars.size(), 1);
  Coupler moved = c;
  vars.apply({0.3}, moved);
  for (int32_t k = 1; k <= 5; ++k) {
    EXPECT_EQ(moved.dia(k), c.dia(k));
    EXPECT_EQ(moved.al(k), c.al(k));
    EXPECT_EQ(moved.edge(k), 0.3f);
  }
  EXPECT_EQ(vars.index_of(Quantity::diameter, 2), -1);
  EXPECT_EQ(vars.index_of(Quantity::edge, 2), 0);
}

TEST(TuningVariables, OneHoleHasNoSpacing) {
  Coupler c;
  c.st.blk3.ntotal = 1;
  EXPECT_EQ(TuningVariables(c, {}).size(), 2);
}

}  // namespace
}  // namespace brevantis::tuning
