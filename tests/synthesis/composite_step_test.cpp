// The composite list of one array and of superimposed arrays.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "synthesis/cvcc.hpp"

namespace brevantis {
namespace {

// Weights chosen so that the rounded sum depends on the order of addition.
const std::vector<float> kWeights = {121.0f, 100.25f, 2564096.0f, 11.5f, 86.5f, 3.25f, 7.5f};

CoefficientTable table_with_column(int32_t n) {
  CoefficientTable ar;
  for (int32_t i = 1; i <= n; ++i) ar(i, n) = kWeights[static_cast<std::size_t>(i - 1)];
  return ar;
}

// One entry of a composite: the weight indices that add at a position.
using Terms = std::vector<int32_t>;

struct CompositeCase {
  const char* name;
  int32_t nholes;
  int32_t marrys;
  int32_t ntotal;
  std::vector<Terms> positions;  // position 1 to ntotal
  std::vector<int32_t> order;    // positions in the order they are formed
};

void PrintTo(const CompositeCase& c, std::ostream* os) { *os << c.name; }

class Superimposed : public ::testing::TestWithParam<CompositeCase> {};

float entry(const Terms& terms) {
  float value = 0;
  bool first = true;
  for (int32_t i : terms) {
    const float w = kWeights[static_cast<std::size_t>(i - 1)];
    value = first ? w : value + w;
    first = false;
  }
  return value;
}

TEST_P(Superimposed, LaysTheArraysAndSumsInFormingOrder) {
  const CompositeCase& c = GetParam();
  const CoefficientTable ar = table_with_column(c.nholes);
  ApertureArray arp;
  float total = -1;
  const int32_t counted = composite_step(ar, c.nholes, 2, c.nholes, c.marrys, c.ntotal, arp, total);

  EXPECT_EQ(counted, c.ntotal);
  for (int32_t p = 1; p <= c.ntotal; ++p) {
    EXPECT_EQ(arp(p), entry(c.positions[static_cast<std::size_t>(p - 1)])) << "position " << p;
  }
  float in_order = 0;
  for (int32_t p : c.order) in_order = in_order + entry(c.positions[static_cast<std::size_t>(p - 1)]);
  float by_position = 0;
  for (int32_t p = 1; p <= c.ntotal; ++p) by_position = by_position + arp(p);
  ASSERT_NE(in_order, by_position) << "the weights must make the order visible";
  EXPECT_EQ(total, in_order);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, Superimposed,
    ::testing::Values(
        CompositeCase{"FiveTwo", 5, 2, 8, {{1}, {2}, {3}, {1, 4}, {2, 5}, {3}, {4}, {5}}, {1, 8, 2, 7, 3, 6, 4, 5}},
        CompositeCase{"FiveThree",
                      5,
                      3,
                      11,
                      {{1}, {2}, {3}, {1, 4}, {2, 5}, {3}, {1, 4}, {2, 5}, {3}, {4}, {5}},
                      {1, 11, 2, 10, 3, 9, 4, 5, 6, 7, 8}},
        CompositeCase{"FourTwo", 4, 2, 6, {{1}, {2}, {1, 3}, {2, 4}, {3}, {4}}, {1, 6, 2, 5, 3, 4}}),
    [](const ::testing::TestParamInfo<CompositeCase>& info) { return std::string(info.param.name); });

TEST(CompositeStep, BinomialFiveByThreeTotalsFortyEight) {
  CoefficientTable ar;
  cvcc(5, 2.3971f, 1.1215f, ar, 2);
  ApertureArray arp;
  float total = 0;
  EXPECT_EQ(composite_step(ar, 5, 2, 5, 3, 11, arp, total), 11);
  const std::vector<float> expected = {1, 4, 6, 5, 5, 6, 5, 5, 6, 4, 1};
  for (int32_t i = 1; i <= 11; ++i) EXPECT_EQ(arp(i), expected[static_cast<std::size_t>(i - 1)]) << i;
  EXPECT_EQ(total, 48.0f);
}

TEST(CompositeStep, OneArrayIsTheColumnInOrder) {
  const CoefficientTable ar = table_with_column(7);
  ApertureArray arp;
  float total = 0;
  EXPECT_EQ(composite_step(ar, 7, 1, 0, 0, 7, arp, total), 7);
  float sum = 0;
  for (int32_t i = 1; i <= 7; ++i) {
    EXPECT_EQ(arp(i), kWeights[static_cast<std::size_t>(i - 1)]);
    sum = sum + kWeights[static_cast<std::size_t>(i - 1)];
  }
  EXPECT_EQ(total, sum);
}

TEST(CompositeStep, ReportsTheCountWhenItDiffersFromTheTotal) {
  const CoefficientTable ar = table_with_column(5);
  ApertureArray arp;
  float total = 0;
  // Two arrays of five make 8 apertures, whatever total the caller holds.
  EXPECT_EQ(composite_step(ar, 5, 2, 5, 2, 9, arp, total), 8);
}

// Counts beyond the list are counted, never written: the program does not
// stop on an index outside the 50 entries.
TEST(CompositeStep, NeverWritesPastTheList) {
  struct Oversized {
    int32_t nholes, marrys, ntotal;
    int32_t counted;
  };
  for (const Oversized& o : {Oversized{33, 3, 67, 67}, Oversized{33, 100, 1716, 1716}, Oversized{50, 2, 200, 75},
                             Oversized{5, 2000000000, 8, 2147483647}, Oversized{-3, 2, 4, -2}}) {
    CoefficientTable ar;
    cvcc(33, 2.3971f, 1.1215f, ar, 1);
    ApertureArray arp;
    float total = 0;
    EXPECT_EQ(composite_step(ar, 33, 2, o.nholes, o.marrys, o.ntotal, arp, total), o.counted) << o.nholes;
  }
}

}  // namespace
}  // namespace brevantis
