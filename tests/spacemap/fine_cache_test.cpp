// The cache of full-wave evaluations: an evaluation comes back exactly as it
// was kept, only for the very coupler, settings and frequencies it was made
// for, a damaged file is no evaluation, and the cached model runs the solver
// once per evaluation however often it is asked.

#include "spacemap/fine_cache.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "spacemap/stand_in_model.hpp"
#include "support/synthesised_coupler.hpp"

namespace fs = std::filesystem;

namespace brevantis::spacemap {
namespace {

const std::vector<float> kBand{8.2f, 10.3f, 12.4f};

Columns awkward_columns() {
  Columns c(kBand.size());
  for (std::size_t k = 0; k < c.size(); ++k) {
    c[k] = {fullwave::Complex{1.0 / 3, -2e-300}, {std::nextafter(0.7, 1.0), 0.1}, {-0.1 / 7, 1e-17},
            {5e-5 * static_cast<double>(k + 1), -std::sqrt(2.0)}};
  }
  return c;
}

fs::path fresh_cache(const std::string& name) {
  const fs::path p = fs::temp_directory_path() / ("brevantis-cache-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(p);
  return p;
}

TEST(FineCache, KeepsAnEvaluationExactlyAndOnlyForItsOwnKey) {
  const fs::path folder = fresh_cache("exact");
  const tuning::Coupler c = testing::wr90_20db_n7().coupler;
  const FineCache cache(folder.string(), "openEMS level fine");
  EXPECT_FALSE(cache.find(c, kBand));
  ASSERT_EQ(cache.keep(c, kBand, awkward_columns()), "");
  const std::optional<Columns> back = cache.find(c, kBand);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, awkward_columns());

  // Anything that changes the run is another evaluation.
  tuning::Coupler moved = c;
  moved.dia(4) = std::nextafter(c.dia(4), 1.0f);
  EXPECT_FALSE(cache.find(moved, kBand));
  moved = c;
  moved.edge(1) = std::nextafter(c.edge(1), 0.0f);
  EXPECT_FALSE(cache.find(moved, kBand));
  EXPECT_FALSE(cache.find(c, {8.2f, 10.3f, 12.5f}));
  EXPECT_FALSE(FineCache(folder.string(), "openEMS level xfine").find(c, kBand));
  fs::remove_all(folder);
}

TEST(FineCache, ADamagedOrCutShortFileIsNoEvaluation) {
  const std::string key = evaluation_key(testing::wr90_20db_n7().coupler, kBand, "s");
  const std::string whole = evaluation_text(key, awkward_columns());
  ASSERT_TRUE(columns_of(whole, key, kBand.size()));
  EXPECT_FALSE(columns_of(whole.substr(0, whole.size() - 4), key, kBand.size()));      // no end line
  EXPECT_FALSE(columns_of(whole.substr(0, whole.size() / 2), key, kBand.size()));      // cut in a row
  EXPECT_FALSE(columns_of(whole, key + "x", kBand.size()));                            // another key
  EXPECT_FALSE(columns_of(whole, key, kBand.size() + 1));                              // too few rows
  // A word where a number stood is no number (strtod would read it as 0),
  // nor is a number followed by a word, or a row with a ninth number.
  const std::size_t row = whole.find("columns\n") + 8, first_end = whole.find(' ', row);
  for (const char* word : {"abc", "0x1p-2zz", "", "1e", "- 1"}) {
    const std::string text = whole.substr(0, row) + word + whole.substr(first_end);
    EXPECT_FALSE(columns_of(text, key, kBand.size())) << word;
  }
  const std::size_t row_end = whole.find('\n', row);
  EXPECT_FALSE(columns_of(whole.substr(0, row_end) + " 0x0p+0" + whole.substr(row_end), key, kBand.size()));
}

TEST(FineCache, TheCachedModelRunsEachEvaluationOnce) {
  const fs::path folder = fresh_cache("count");
  const FineCache cache(folder.string(), "stand-in");
  int solver_calls = 0;
  const ColumnModel counted = [&](const tuning::Coupler& c, const std::vector<float>& f) -> std::optional<Columns> {
    ++solver_calls;
    return stand_in_columns(StandIn{0.004, 0}, [] { return false; })(c, f);
  };
  int made = 0, replayed = 0;
  std::string problem;
  const ColumnModel model = cached(counted, cache, made, replayed, problem);
  const tuning::Coupler a = testing::wr90_20db_n7().coupler;
  tuning::Coupler b = a;
  b.dia(1) += 0.001f;
  const std::optional<Columns> first = model(a, kBand);
  ASSERT_TRUE(first);
  EXPECT_EQ(model(a, kBand), first);
  EXPECT_TRUE(model(b, kBand));
  EXPECT_EQ(model(b, kBand), model(b, kBand));
  EXPECT_EQ(solver_calls, 2);
  EXPECT_EQ(made, 2);
  EXPECT_EQ(replayed, 3);
  EXPECT_EQ(problem, "");
  fs::remove_all(folder);
}

// The stand-in's amplitudes are the analysis' of the coupler with larger
// holes, and the column carries no more power than came in.
TEST(StandIn, IsTheAnalysisOfLargerHoles) {
  tuning::Coupler c = testing::wr90_20db_n7().coupler;
  const std::optional<Columns> cols = stand_in_columns(StandIn{0.004, 0}, [] { return false; })(c, kBand);
  ASSERT_TRUE(cols);
  for (int32_t k = 1; k <= c.st.blk3.ntotal; ++k) c.dia(k) = static_cast<float>(c.dia(k) + 0.004);
  const tuning::BandResponse wider = tuning::coarse_response(c, kBand);
  const tuning::BandResponse r = response_of(kBand, *cols);
  for (std::size_t k = 0; k < kBand.size(); ++k) {
    EXPECT_EQ(r.coupled[k], wider.coupled[k]);
    EXPECT_EQ(r.isolated[k], wider.isolated[k]);
    double power = 0;
    for (const fullwave::Complex& v : (*cols)[k]) power += std::norm(v);
    EXPECT_NEAR(power, 1.0, 1e-12);
  }
  EXPECT_FALSE(stand_in_columns(StandIn{0.004, 5}, [] { return true; })(c, kBand));
}

TEST(StandIn, ReadsShiftAndSecondsAndRefusesTheRest) {
  struct Case {
    std::string text;
    bool good;
    double shift, seconds;
  } cases[] = {{"0.004", true, 0.004, 0},   {"-0.002,1.5", true, -0.002, 1.5}, {"", false, 0, 0},
               {"0.2", false, 0, 0},        {"0.004,", false, 0, 0},           {"0.004,-1", false, 0, 0},
               {"four", false, 0, 0},       {"0.004x", false, 0, 0},           {"nan", false, 0, 0}};
  for (const Case& c : cases) {
    StandIn s;
    const std::string problem = read_stand_in(c.text, s);
    EXPECT_EQ(problem.empty(), c.good) << c.text << ": " << problem;
    if (c.good) {
      EXPECT_EQ(s.diameter_shift, c.shift) << c.text;
      EXPECT_EQ(s.seconds, c.seconds) << c.text;
    }
  }
}

}  // namespace
}  // namespace brevantis::spacemap
