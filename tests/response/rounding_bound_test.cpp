// The bound on what the rounding of the dimensions to four decimals can do:
// couplers moved to corners of the rounding's box (every dimension up or down
// by the half step) never leave it, and a single hole, whose two dimensions
// move its one backward wave along the same line, reaches it.

#include "response/rounding_bound.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "response/band_summary.hpp"

namespace brevantis {
namespace {

struct Hole {
  float dia, edge, spacing;  // inches
};

// The coupler in WR-90 (0.9 by 0.4 in, wall 0.05 in), one row, over 8.2 to
// 12.4 GHz in 0.05 GHz steps.
ExportCase wr90(const std::vector<Hole>& holes) {
  CouplerInput in;
  in.ntotal = static_cast<int32_t>(holes.size());
  for (int32_t i = 1; i <= in.ntotal; ++i) {
    const Hole& h = holes[static_cast<std::size_t>(i - 1)];
    in.dia(i) = h.dia;
    in.edge(i) = h.edge;
    in.al(i) = i < in.ntotal ? h.spacing : 0.0f;
  }
  CaseOptions o;
  o.input = "holes.dat";
  o.width = 0.9f;
  o.height = 0.4f;
  o.wall = 0.05f;
  o.pair = 1.0f;
  o.start = 8.2f;
  o.stop = 12.4f;
  o.step = 0.05f;
  ExportCase c;
  EXPECT_EQ(settle_case(o, in, c), "");
  return c;
}

// The 20 dB Chebyshev coupler of 7 holes as a stored report prints it.
const std::vector<Hole> kReportHoles{{0.1888f, 0.2016f, 0.4059f}, {0.2733f, 0.2016f, 0.4059f},
                                     {0.3285f, 0.2016f, 0.4059f}, {0.3473f, 0.2016f, 0.4059f},
                                     {0.3285f, 0.2016f, 0.4059f}, {0.2733f, 0.2016f, 0.4059f},
                                     {0.1888f, 0.2016f, 0.0f}};

// The coupler with dimension j moved by +-half (the sign of bit j % 64 of
// the pattern, dimensions in the order diameter, edge, spacing per hole).
ExportCase corner(const ExportCase& c, uint64_t pattern, double half) {
  ExportCase m = c;
  int32_t j = 0;
  const auto move = [&](float& v) {
    v = static_cast<float>(v + (((pattern >> (j++ % 64)) & 1U) != 0 ? half : -half));
  };
  for (int32_t i = 1; i <= m.coupler.ntotal; ++i) {
    move(m.coupler.dia(i));
    move(m.coupler.edge(i));
    if (i < m.coupler.ntotal) move(m.coupler.al(i));
  }
  return m;
}

double wave_change(const SweepPoint& a, const SweepPoint& b) {
  return std::hypot(static_cast<double>(a.s[3][0].re) - b.s[3][0].re,
                    static_cast<double>(a.s[3][0].im) - b.s[3][0].im);
}

double worst_directivity(const std::vector<SweepPoint>& points) {
  double w = directivity(points.front().response.row);
  for (const SweepPoint& p : points) w = std::min(w, static_cast<double>(directivity(p.response.row)));
  return w;
}

// Every corner stays within the bound: the wave added at the isolated port,
// the isolation where the bound is finite, and the worst directivity.
void expect_corners_within(const ExportCase& c, const std::vector<uint64_t>& patterns, double half,
                           bool rise_bounded) {
  const std::vector<SweepPoint> nominal = sweep_coupler(c, 2);
  const RoundingBound b = rounding_bound(c, nominal, 2, half);
  const double reach = std::pow(10.0, -b.isolated_reach / 20.0);
  const double worst = worst_directivity(nominal);
  EXPECT_EQ(b.directivity_rise.has_value(), rise_bounded);
  for (uint64_t pattern : patterns) {
    const std::vector<SweepPoint> moved = sweep_coupler(corner(c, pattern, half), 2);
    for (std::size_t k = 0; k < nominal.size(); ++k) {
      EXPECT_LE(wave_change(moved[k], nominal[k]), reach * 1.01) << "pattern " << pattern << " k " << k;
      const double iso = nominal[k].response.row.iso;
      if (std::fabs(moved[k].response.row.iso - iso) > b.isolation + 0.01) {
        EXPECT_GE(iso, b.null_isolation) << "an isolation moved beyond the bound away from the nulls, k " << k;
      }
    }
    const double w = worst_directivity(moved);
    ASSERT_TRUE(b.directivity_fall);
    EXPECT_GE(w, worst - *b.directivity_fall - 0.01) << pattern;
    // Without bound when the isolated wave can cancel at every frequency.
    if (b.directivity_rise) {
      EXPECT_LE(w, worst + *b.directivity_rise + 0.01) << pattern;
    }
  }
}

TEST(RoundingBound, FourDecimalsAreToldFromFullPrecision) {
  struct Case {
    const char* name;
    std::vector<Hole> holes;
    bool four;
  };
  const Case cases[] = {
      {"as a report prints them", kReportHoles, true},
      {"fewer decimals", {{0.25f, 0.2f, 0.4f}, {0.125f, 0.2f, 0.0f}}, true},
      {"nine significant digits", {{0.188812345f, 0.2016f, 0.4059f}, {0.1888f, 0.2016f, 0.0f}}, false},
      {"a fifth decimal in a spacing", {{0.1888f, 0.2016f, 0.40595f}, {0.1888f, 0.2016f, 0.0f}}, false},
      {"a fifth decimal in an edge distance", {{0.1888f, 0.20161f, 0.4059f}, {0.1888f, 0.2016f, 0.0f}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(holds_four_decimals(wr90(c.holes).coupler), c.four) << c.name;
  // The last spacing is not used, so its value does not count.
  EXPECT_TRUE(holds_four_decimals(wr90({{0.1888f, 0.2016f, 0.4059f}, {0.1888f, 0.2016f, 0.123456789f}}).coupler));
}

TEST(RoundingBound, ASingleHoleReachesItsBoundAtACorner) {
  const ExportCase c = wr90({{0.25f, 0.3f, 0.0f}});
  const std::vector<SweepPoint> nominal = sweep_coupler(c, 2);
  const RoundingBound b = rounding_bound(c, nominal, 2);
  const double reach = std::pow(10.0, -b.isolated_reach / 20.0);
  double most = 0;
  for (uint64_t pattern = 0; pattern < 4; ++pattern) {
    const std::vector<SweepPoint> moved = sweep_coupler(corner(c, pattern, kFourDecimalRounding), 2);
    for (std::size_t k = 0; k < nominal.size(); ++k) most = std::max(most, wave_change(moved[k], nominal[k]));
  }
  EXPECT_LE(most, reach * 1.01);
  EXPECT_GE(most, reach * 0.97);
  // One hole has no cancelling waves: the isolation is bounded everywhere.
  EXPECT_EQ(b.null_count, 0u);
  EXPECT_GT(b.isolation, 0.0);
}

TEST(RoundingBound, CornersOfTheRoundingStayWithinIt) {
  const ExportCase c = wr90(kReportHoles);
  // Every dimension up, every one down, and mixed patterns.
  expect_corners_within(c, {0, ~0ULL, 0x5555555555555555ULL, 0x3333333333333333ULL, 0x0F0F0F0F0F0F0F0FULL,
                            0x9E3779B97F4A7C15ULL, 0xC2B2AE3D27D4EB4FULL},
                        kFourDecimalRounding, true);
  // Ten times the rounding is still well inside the first order; the
  // isolated wave it can add exceeds the isolation at every frequency.
  expect_corners_within(c, {0, ~0ULL, 0x9E3779B97F4A7C15ULL}, 10 * kFourDecimalRounding, false);
}

TEST(RoundingBound, SummaryStatesItOnlyForFourDecimals) {
  for (const bool four : {true, false}) {
    std::vector<Hole> holes = kReportHoles;
    if (!four) holes[0].dia = 0.188812345f;
    const ExportCase c = wr90(holes);
    const std::vector<SweepPoint> points = sweep_coupler(c, 2);
    CaseSummary s = summarise_case(c, points);
    add_rounding_bound(c, points, 2, s);
    EXPECT_EQ(s.rounding.has_value(), four);
    const std::string text = summary_text(c, s);
    EXPECT_EQ(text.find("Rounding: ") != std::string::npos, four) << text;
    EXPECT_EQ(text.find("tuned-holes.dat") != std::string::npos, four) << text;
  }
}

// The lines say what the bound holds: nulls at some frequencies, at every
// one, at none, and a worst directivity that can rise without bound.
TEST(RoundingBound, TheSummaryLinesFollowTheBound) {
  const ExportCase c = wr90(kReportHoles);
  RoundingBound some;
  some.isolated_reach = 74.8;
  some.isolation = 6.25;
  some.isolation_f = 9.5f;
  some.null_count = 3;
  some.null_isolation = 80.5;
  some.directivity_fall = 1.25;
  some.directivity_rise = 1.5;
  RoundingBound every = some;
  every.null_count = c.frequencies.size();
  every.directivity_rise.reset();
  RoundingBound none = some;
  none.null_count = 0;
  const std::string head =
      "Rounding: the dimensions hold four decimals of an inch; rounding them, by up to 0.00005 in each, can\n";
  const std::string tail =
      "  For full precision give an aperture dimension file of nine significant digits, as brevantis-design writes "
      "(tuned-holes.dat)\n";
  const struct {
    const char* name;
    RoundingBound bound;
    std::string lines;
  } cases[] = {
      {"nulls at some frequencies", some,
       "  move the worst directivity by -1.25 to +1.50 dB,\n"
       "  add a wave as large as 74.80 dB below the input at the isolated port,\n"
       "  and so move the isolation at a frequency of the sweep by up to 6.25 dB (at 9.5000 GHz), or without bound\n"
       "  at 3 of the 85 frequencies near its nulls (isolation 80.50 dB or more)\n"},
      {"nulls at every frequency", every,
       "  move the worst directivity down by 1.25 dB and up without bound,\n"
       "  add a wave as large as 74.80 dB below the input at the isolated port,\n"
       "  and so move the isolation at a frequency of the sweep without bound (isolation 80.50 dB or more)\n"},
      {"no nulls", none,
       "  move the worst directivity by -1.25 to +1.50 dB,\n"
       "  add a wave as large as 74.80 dB below the input at the isolated port,\n"
       "  and so move the isolation at a frequency of the sweep by up to 6.25 dB (at 9.5000 GHz)\n"},
  };
  for (const auto& k : cases) {
    CaseSummary s = summarise_case(c, sweep_coupler(c, 2));
    s.rounding = k.bound;
    const std::string text = summary_text(c, s);
    const std::size_t at = text.find("Rounding: ");
    ASSERT_NE(at, std::string::npos) << k.name;
    EXPECT_EQ(text.substr(at), head + k.lines + tail) << k.name;
  }
}

}  // namespace
}  // namespace brevantis
