// Tuning against the full analysis, on couplers the console synthesises.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "support/synthesised_coupler.hpp"
#include "tuning/tune.hpp"

namespace brevantis::tuning {
namespace {

using brevantis::testing::synthesise;
using brevantis::testing::SynthesisedCoupler;
using brevantis::testing::wr90_20db_n7;

const Band kBand = testing::wr90_band();

TuneSettings settings_for(const SynthesisedCoupler& s, TuneObjective objective) {
  TuneSettings t;
  t.objective = objective;
  t.target_coupling = s.coupling;
  return t;
}

// The 20 dB, N = 7 WR-90 coupler: the classical synthesis falls well short of
// what the Chebyshev law promises; tuned on the same analysis it must reach
// 54 dB at every band frequency, the mean coupling within 0.1 dB of 20 and
// every hole buildable, in a few hundred analyses.
TEST(Tune, DirectivityTuningReachesFiftyFourDecibels) {
  const SynthesisedCoupler s = wr90_20db_n7();
  const TuneResult r = tune(s.coupler, kBand, settings_for(s, TuneObjective::directivity));
  EXPECT_GE(r.after.worst_directivity, 54.0f);
  EXPECT_NEAR(r.after.mean_coupling, 20.0f, 0.1f);
  EXPECT_TRUE(shortfalls(r.coupler, ShopLimits{}).empty());
  EXPECT_TRUE(r.meets_constraints);
  EXPECT_LT(r.analyses, 1000);
  EXPECT_GT(r.after.worst_directivity, r.before.worst_directivity + 10.0f);
}

TEST(Tune, FlatnessTuningKeepsTheCouplingWithinNineTenthsOfADecibel) {
  const SynthesisedCoupler s = wr90_20db_n7();
  const TuneResult r = tune(s.coupler, kBand, settings_for(s, TuneObjective::flatness));
  EXPECT_LE(r.after.flatness, 0.9f);
  EXPECT_GE(r.after.worst_directivity, r.before.worst_directivity);
  EXPECT_NEAR(r.after.mean_coupling, 20.0f, 0.1f);
  EXPECT_TRUE(r.meets_constraints);
}

// A floor asked for holds at every band frequency the tuning judges, far
// above the synthesised coupler's directivity, and the coupling still
// flattens (a flat coupler need not give up its directivity: the spread is
// the holes' own frequency response, the directivity their array's).
TEST(Tune, FlatnessTuningHoldsTheDirectivityFloorAskedFor) {
  const SynthesisedCoupler s = wr90_20db_n7();
  TuneSettings settings = settings_for(s, TuneObjective::flatness);
  settings.min_directivity = 45.0f;
  const TuneResult r = tune(s.coupler, kBand, settings);
  EXPECT_LT(r.before.worst_directivity, 45.0f);
  EXPECT_GE(r.after.worst_directivity, 45.0f);
  EXPECT_LE(r.after.flatness, 1.0f);
  EXPECT_TRUE(r.meets_constraints);
}

TEST(Tune, TheResultDoesNotDependOnTheNumberOfThreads) {
  const SynthesisedCoupler s = wr90_20db_n7();
  TuneSettings one = settings_for(s, TuneObjective::directivity);
  one.threads = 1;
  TuneSettings three = one;
  three.threads = 3;
  const TuneResult a = tune(s.coupler, kBand, one);
  const TuneResult b = tune(s.coupler, kBand, three);
  EXPECT_EQ(a.steps, b.steps);
  for (int32_t k = 1; k <= s.coupler.st.blk3.ntotal; ++k) {
    EXPECT_EQ(a.coupler.dia(k), b.coupler.dia(k));
    EXPECT_EQ(a.coupler.edge(k), b.coupler.edge(k));
    EXPECT_EQ(a.coupler.al(k), b.coupler.al(k));
  }
}

struct Case {
  const char* name;
  const char* design;      // answers from the program function to the spacing correction
  const char* dimensions;  // from the guide height to the storage question
  TuneObjective objective;
  FreeQuantities free;
  ShopLimits limits;
};

// The case's name, not its bytes, where the test runner shows a parameter.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const char* const k20dB7 = "2\n1\n1\n20\n7\n0.9\n8.2\n12.4\n1\n";
const char* const kOneRow = "0.4\n0.05\n\n1\n0\n";
const char* const kPairs = "0.4\n0.05\n\n2\n0\n";

const Case kCases[] = {
    {"directivity", k20dB7, kOneRow, TuneObjective::directivity, {}, {}},
    {"flatness", k20dB7, kOneRow, TuneObjective::flatness, {}, {}},
    {"diameters_frozen", k20dB7, kOneRow, TuneObjective::directivity, {false, true, true}, {}},
    {"edge_and_spacing_frozen", k20dB7, kOneRow, TuneObjective::directivity, {true, false, false}, {}},
    // The end holes start below the least diameter and the webs are wide.
    {"strict_shop", k20dB7, kOneRow, TuneObjective::directivity, {}, {0.2, 0.04}},
    {"pairs", k20dB7, kPairs, TuneObjective::directivity, {}, {}},
    {"thirty_dB_nine_pairs", "2\n1\n1\n30\n9\n0.9\n8.2\n12.4\n1\n", kPairs, TuneObjective::directivity, {}, {}},
    {"binomial_flatness", "2\n2\n1\n20\n5\n0.9\n8.2\n12.4\n1\n", kOneRow, TuneObjective::flatness, {}, {}},
};

class EveryTunedDesign : public ::testing::TestWithParam<Case> {};

TEST_P(EveryTunedDesign, MeetsItsConstraintsAndKeepsWhatWasFrozen) {
  const Case& c = GetParam();
  const SynthesisedCoupler s = synthesise(c.design, c.dimensions);
  TuneSettings t = settings_for(s, c.objective);
  t.free = c.free;
  t.limits = c.limits;
  const TuneResult r = tune(s.coupler, kBand, t);

  EXPECT_TRUE(r.meets_constraints);
  for (const Shortfall& f : shortfalls(r.coupler, c.limits)) {
    ADD_FAILURE() << "rule " << static_cast<int>(f.rule.kind) << " of hole " << f.rule.hole << " short by "
                  << -f.margin;
  }
  EXPECT_LE(std::fabs(r.after.mean_coupling - s.coupling), t.coupling_tolerance);
  if (c.objective == TuneObjective::flatness) {
    EXPECT_GE(r.after.worst_directivity, r.before.worst_directivity);
  }

  const int32_t n = s.coupler.st.blk3.ntotal;
  for (int32_t k = 1; k <= n; ++k) {
    EXPECT_EQ(r.coupler.dia(k), r.coupler.dia(n + 1 - k)) << "hole " << k;
    if (!c.free.diameters) {
      EXPECT_EQ(r.coupler.dia(k), s.coupler.dia(k)) << "hole " << k;
    }
    if (!c.free.edge) {
      EXPECT_EQ(r.coupler.edge(k), s.coupler.edge(k)) << "hole " << k;
    }
    if (!c.free.spacing) {
      EXPECT_EQ(r.coupler.al(k), s.coupler.al(k)) << "hole " << k;
    }
  }
  EXPECT_EQ(r.coupler.al(n), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, EveryTunedDesign, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brevantis::tuning
