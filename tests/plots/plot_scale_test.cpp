// The plot's axes: value scales widened to round steps that show a ripple of
// a tenth of a dB, frequency ticks that include the band edges, and the
// labels' numbers.

#include "plots/plot_scale.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "response/export_sweep.hpp"
#include "text/number_text.hpp"
#include "plots/plot_panel.hpp"

namespace brevantis {
namespace {

struct ScaleCase {
  std::string name;
  double lo, hi;
  int ticks;
  double least_span;
  Scale want;
};

const ScaleCase kScales[] = {
    {"coupling_ripple_tenth_dB", 19.95, 20.05, 5, 0.1, {19.94, 20.06, 0.02}},
    {"coupling_flatness", 18.79, 20.13, 5, 0.1, {18.5, 20.5, 0.5}},
    {"flat_coupling_widened", 20.0, 20.0, 5, 0.1, {19.94, 20.06, 0.02}},
    {"thru_loss", 0.0598, 0.0731, 5, 0.01, {0.055, 0.075, 0.005}},
    {"isolation_to_160_dB", 40.9, 151.3, 7, 10, {40, 160, 20}},
    {"below_zero", -0.3, 0.7, 5, 0.1, {-0.4, 0.8, 0.2}},
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class RoundScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(RoundScale, HoldsTheRangeInRoundSteps) {
  const ScaleCase& c = GetParam();
  const Scale s = round_scale(c.lo, c.hi, c.ticks, c.least_span);
  EXPECT_NEAR(s.lo, c.want.lo, 1e-9);
  EXPECT_NEAR(s.hi, c.want.hi, 1e-9);
  EXPECT_NEAR(s.step, c.want.step, 1e-12);
  EXPECT_LE(s.lo, c.lo);
  EXPECT_GE(s.hi, c.hi);
}

INSTANTIATE_TEST_SUITE_P(Ranges, RoundScale, ::testing::ValuesIn(kScales),
                         [](const auto& info) { return info.param.name; });

// Data no round step fits (a diverging solver run, a cached NaN, a range of
// one value with no least span): a finite scale comes back at once, with a
// bounded number of ticks, instead of a loop that never ends.
struct WildCase {
  std::string name;
  double lo, hi, least_span;
};

const double kNan = std::nan(""), kInf = HUGE_VAL;
const WildCase kWild[] = {
    {"nan_low", kNan, 20, 0.1},          {"nan_high", 20, kNan, 0.1},   {"nan_both", kNan, kNan, 0.1},
    {"inf_high", 20, kInf, 0.1},          {"minus_inf_low", -kInf, 20, 0.1}, {"nan_least_span", 19, 21, kNan},
    {"beyond_doubles", -1e308, 1e308, 1}, {"huge_offset", 1e17, 1e17 + 64, 0.1}, {"one_value_no_span", 7, 7, 0},
    {"reversed_no_span", 3, 2, 0},
};

void PrintTo(const WildCase& c, std::ostream* os) { *os << c.name; }

class WildScale : public ::testing::TestWithParam<WildCase> {};

TEST_P(WildScale, EndsInAFiniteScaleWithFewTicks) {
  const WildCase& c = GetParam();
  for (const Scale& s : {round_scale(c.lo, c.hi, 5, c.least_span), exact_scale(c.lo, c.hi, 5)}) {
    EXPECT_TRUE(std::isfinite(s.lo) && std::isfinite(s.hi)) << s.lo << " " << s.hi;
    EXPECT_TRUE(std::isfinite(s.step) && s.step > 0) << s.step;
    EXPECT_LE(round_ticks(s).size(), 1001u);
  }
}

INSTANTIATE_TEST_SUITE_P(Data, WildScale, ::testing::ValuesIn(kWild), [](const auto& info) { return info.param.name; });

TEST(WildTicks, AScaleOfNoRoundStepHasNoTicks) {
  EXPECT_TRUE(round_ticks({0, kInf, 1}).empty());
  EXPECT_TRUE(round_ticks({kNan, 1, 0.1}).empty());
  EXPECT_TRUE(round_ticks({0, 1, 0}).empty());
  EXPECT_EQ(round_ticks({0, 1, 0.25}).size(), 5u);
}

struct FrequencyCase {
  std::string name;
  double lo, hi;
  std::vector<double> marks;
  std::vector<double> ticks;
};

const FrequencyCase kFrequencies[] = {
    // The band is the sweep: its edges end the axis.
    {"band_is_sweep", 8.2, 12.4, {8.2, 12.4}, {8.2, 9, 10, 11, 12, 12.4}},
    // A round tick too close to a band edge gives way to it (8 to 8.2).
    {"band_inside_sweep", 7.5, 13, {8.2, 12.4}, {8.2, 9, 10, 11, 12, 12.4, 13}},
    // Edges outside the sweep are not ticks.
    {"band_outside_sweep", 9, 10, {8.2, 12.4}, {9, 9.2, 9.4, 9.6, 9.8, 10}},
};

void PrintTo(const FrequencyCase& c, std::ostream* os) { *os << c.name; }

class FrequencyTicks : public ::testing::TestWithParam<FrequencyCase> {};

TEST_P(FrequencyTicks, RoundTicksAndTheBandEdges) {
  const FrequencyCase& c = GetParam();
  const Axis a = frequency_axis(c.lo, c.hi, c.marks, 628);
  ASSERT_EQ(a.ticks.size(), c.ticks.size()) << ::testing::PrintToString(a.ticks);
  for (std::size_t i = 0; i < c.ticks.size(); ++i) EXPECT_NEAR(a.ticks[i], c.ticks[i], 1e-9) << i;
  for (double m : a.marked) EXPECT_TRUE(m >= c.lo && m <= c.hi) << m;
}

INSTANTIATE_TEST_SUITE_P(Sweeps, FrequencyTicks, ::testing::ValuesIn(kFrequencies),
                         [](const auto& info) { return info.param.name; });

TEST(TickLabels, DecimalsOfTheStepAndTrimmedNumbers) {
  EXPECT_EQ(tick_decimals(20), 0);
  EXPECT_EQ(tick_decimals(1), 0);
  EXPECT_EQ(tick_decimals(0.5), 1);
  EXPECT_EQ(tick_decimals(0.02), 2);
  EXPECT_EQ(tick_decimals(0.002), 3);
  EXPECT_EQ(trimmed(10.3f, 3), "10.3");
  EXPECT_EQ(trimmed(10.0, 3), "10");
  EXPECT_EQ(trimmed(7.76504, 3), "7.765");
  EXPECT_EQ(trimmed(-0.0001, 3), "0");
}

// The rounding level: one unit in the last place of a float (2^-24) per
// aperture; 144.49 dB for one aperture, 20 dB less for ten.
TEST(RoundingLevel, OneUnitInTheLastPlacePerAperture) {
  EXPECT_NEAR(rounding_level(1), 24 * 20 * std::log10(2.0), 1e-9);
  EXPECT_NEAR(rounding_level(1), 144.49, 0.01);
  EXPECT_NEAR(rounding_level(10), rounding_level(1) - 20, 1e-9);
  EXPECT_NEAR(rounding_level(50), 110.51, 0.01);
}

}  // namespace
}  // namespace brevantis
