// Engine runs that are no result are refused, never delivered: a stand-in
// for the engine (a shell script run as the engine is) writes the probes as
// a run cut short or a diverging run leaves them, and the check of the
// waves refuses what is not finite or not passive.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "fullwave/level_run.hpp"
#include "fullwave/result_check.hpp"
#include "fullwave/run_estimate.hpp"

namespace fs = std::filesystem;

namespace brevantis::fullwave {
namespace {

const CouplerModel kOneHole{22.86, 10.16, 1.27, {{0, 5.08, 6.35}}};  // WR-90, one 0.25 in hole, mm
const VerifyBand kBand{8.2, 12.4, {8.2, 10.3, 12.4}};

struct Refusal {
  std::string name;
  double share;       // of the planned run the probes reach
  std::string value;  // every sample's value
  std::string says;   // in the refusal
};

const Refusal kRefusals[] = {
    {"cut_to_a_fifth", 0.2, "1e-3", "cut short"},
    {"cut_at_nine_tenths", 0.9, "1e-3", "cut short"},
    {"diverged_to_nan", 1.0, "nan", "not finite"},
    {"diverged_to_inf", 1.0, "inf", "not finite"},
    {"diverged_to_huge", 1.0, "1e300", "not finite"},
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class RefusedRun : public ::testing::TestWithParam<Refusal> {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("brevantis-refusal-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // An engine that writes every voltage probe with `samples` samples up to
  // `seconds`, each of the value given, and ends with status 0.
  std::string engine(double seconds, const std::string& value) {
    const fs::path script = folder / "engine.sh";
    std::ofstream out(script);
    out << "#!/bin/sh\nfor p in 1 2 3 4; do for k in a b c; do\n"
        << "awk -v t=" << seconds << " -v v=" << value
        << " 'BEGIN { print \"% t/s\\tvoltage\"; for (i = 0; i <= 400; i++) printf \"%.12e\\t%s\\n\", t * i / 400, v }'"
        << " > port_ut$p$k\ndone; done\n";
    out.close();
    chmod(script.c_str(), 0755);
    return script.string();
  }

  fs::path folder;
};

TEST_P(RefusedRun, SaysWhyAndGivesNoWaves) {
  const Refusal& r = GetParam();
  const ModelGrid g = model_grid(kOneHole, named_level("coarse"), kBand.f_low, kBand.f_high);
  const Excitation e = fixed_length(kOneHole, g, Excitation{1, kBand.f_low, kBand.f_high});
  const double planned = static_cast<double>(e.max_timesteps) * time_step(g);
  RunControl control;
  control.program = engine(r.share * planned, r.value);
  std::vector<Column> columns;
  long steps = 0;
  const std::string problem = run_excitation(kOneHole, g, e, kBand, control, (folder / "run").string(),
                                             [](double) {}, columns, steps);
  EXPECT_NE(problem.find(r.says), std::string::npos) << problem;
  EXPECT_TRUE(columns.empty());
  EXPECT_FALSE(fs::exists(folder / "run"));
}

INSTANTIATE_TEST_SUITE_P(Runs, RefusedRun, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return info.param.name; });

// Columns of one excitation against what a lossless coupler can give: the
// power out of the four ports at most what went in, within the extraction's
// accuracy.
TEST(ColumnCheck, RefusesWhatIsNotFiniteOrNotPassive) {
  const double nan = std::nan(""), inf = HUGE_VAL;
  const double within = std::sqrt(std::pow(10.0, kPassivityAccuracyDb / 10) * 0.999 - 0.01 - 0.0001);
  const double beyond = std::sqrt(std::pow(10.0, kPassivityAccuracyDb / 10) * 1.001 - 0.01 - 0.0001);
  struct Case {
    Column c;
    bool good;
  } cases[] = {
      {{Complex{0.001, 0}, {0, 0.99}, {0.1, 0}, {0, 0.01}}, true},
      {{Complex{0, 0}, {within, 0}, {0.1, 0}, {0, 0.01}}, true},
      {{Complex{0, 0}, {beyond, 0}, {0.1, 0}, {0, 0.01}}, false},
      {{Complex{0, 0}, {0.99, 0}, {1e301, 0}, {0, 0.01}}, false},  // coupling of -6020 dB
      {{Complex{0, 0}, {0.99, 0}, {nan, 0}, {0, 0.01}}, false},
      {{Complex{0, 0}, {0.99, 0}, {0.1, 0}, {0, inf}}, false},
      {{Complex{nan, nan}, {nan, nan}, {nan, nan}, {nan, nan}}, false},
  };
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    EXPECT_EQ(column_problem(cases[k].c, 10.3).empty(), cases[k].good) << k << ": " << column_problem(cases[k].c, 10.3);
  }
  EXPECT_NE(columns_problem({cases[0].c}, {8.2, 12.4}), "");  // not every frequency
}

}  // namespace
}  // namespace brevantis::fullwave
