// The tuning sections of a design file end to end: the tuned coupler's
// reports are the console's analysis of its aperture file headed by the
// design's coupling and band, the delivered
// example meets the tuning's targets, no yield is said plainly, and every
// fault of the new sections is one line with nothing written.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "design/design_run.hpp"
#include "support/test_paths.hpp"

namespace fs = std::filesystem;
using namespace brevantis::testing;

namespace {

// A 20 dB, 7-hole WR-90 coupler in copper at 63 micro-inches (materials the
// console's menus offer), judged at 0.1 GHz steps.
const std::string kCopperCoupler =
    "[coupler]\n"                  // 1
    "law = \"chebyshev\"\n"        // 2
    "coupling_db = 20.0\n"         // 3
    "apertures = 7\n"              // 4
    "holes = \"one\"\n"            // 5
    "[guide]\n"                    // 6
    "standard = \"WR-90\"\n"       // 7
    "[analysis]\n"                 // 8
    "step = 0.05\n"                // 9
    "material = \"copper\"\n"      // 10
    "roughness = 63\n";            // 11

const std::string kTune =
    "[tune]\n"                     // 12
    "objective = \"directivity\"\n"  // 13
    "step = 0.1\n";                // 14

// Numbers in the line that follows `label` (the summary's rows).
std::vector<double> numbers_after(const std::string& text, const std::string& label) {
  const std::size_t at = text.find(label);
  if (at == std::string::npos) return {};
  std::istringstream line(text.substr(at + label.size(), text.find('\n', at) - at - label.size()));
  std::vector<double> v;
  for (std::string word; line >> word;) {
    try {
      v.push_back(std::stod(word));
    } catch (const std::exception&) {
    }
  }
  return v;
}

// The last line of the aperture file: the design centre in its first 13 columns.
std::string design_centre_of(const std::string& holes) {
  std::istringstream in(holes);
  std::string line, last;
  while (std::getline(in, line)) {
    if (!line.empty()) last = line;
  }
  return last.substr(0, last.find(' '));
}

// The console's report with the design's coupling and band in its heading:
// the lines of the wavelengths and frequencies at the band edges as the
// synthesis report states them.
std::string headed_by_design(std::string text, const std::string& synthesis) {
  const auto replace = [&](const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
  };
  for (const char* key : {"Llow", "Lhigh"}) {
    const std::size_t mine = text.find(key), theirs = synthesis.find(key);
    if (mine == std::string::npos || theirs == std::string::npos) {
      ADD_FAILURE() << "no " << key;
      continue;
    }
    replace(text.substr(mine, text.find('\n', mine) - mine),
            synthesis.substr(theirs, synthesis.find('\n', theirs) - theirs));
  }
  // "of the  0.000 dB" in the dimensional report, "of the  0.000dB" in the frequency report.
  const bool spaced = text.find("of the  0.000 dB") != std::string::npos;
  replace(spaced ? "of the  0.000 dB" : "of the  0.000dB", spaced ? "of the 20.000 dB" : "of the 20.000dB");
  return text;
}

TEST(TunedDesign, ItsReportsAreTheConsolesAnalysisOfItsApertureFile) {
  const fs::path work = fresh_folder("design-tuned-agree");
  write_bytes(work / "BrevantisDEMO.DEF", delivered_defaults());
  write_bytes(work / "design.toml", kCopperCoupler + kTune);
  const ProgramRun run = run_design_in(work, {"design.toml", "--out", "result"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  const std::string holes = read_bytes(work / "result" / "tuned-holes.dat");
  ASSERT_FALSE(holes.empty());
  write_bytes(work / "tuned-holes.dat", holes);

  // Analysis of circuit elements from the data file, then its frequency
  // analysis over the same sweep in copper at 63 micro-inches.
  const ProgramRun console = run_program_in(
      work, answer_lines({"1", "1", "2", "tuned-holes.dat", "0.9", "0.4", "0.05", "1", design_centre_of(holes), "1",
                          "dimensional.txt", "1", "8.2", "12.4", "0.05", "2", "3", "1", "frequency.txt", "4"}));
  ASSERT_EQ(console.exit_status, 0) << console.err;
  // The console's analysis of a bare aperture file knows no coupling and no
  // band; the tuned reports carry the design's, as its synthesis report
  // states them, and are the console's in every other byte.
  const std::string synthesis = read_bytes(work / "result" / "dimensional.txt");
  auto with_design = [&](const std::string& text) { return headed_by_design(text, synthesis); };
  EXPECT_EQ(read_bytes(work / "result" / "tuned-dimensional.txt"), with_design(read_bytes(work / "dimensional.txt")));
  EXPECT_EQ(read_bytes(work / "result" / "tuned-frequency.txt"), with_design(read_bytes(work / "frequency.txt")));
  EXPECT_FALSE(fs::exists(work / "result" / "tuned-electrical.txt"));
  for (const char* f : {"tuned-coupler.s4p", "tuned-coupler.csv", "tuned-coupler.svg", "tuning.svg"}) {
    EXPECT_TRUE(fs::exists(work / "result" / f)) << f;
  }
  fs::remove_all(work.parent_path());
}

// The delivered example: 20 dB, N = 7 in WR-90, lossless, directivity tuning
// with the mean coupling within 0.1 dB of 20: on the classical model to 54 dB
// and with diameters +-0.0005 in a 5th-percentile worst directivity of 47
// dB; on the calibrated one (the default), whose largest holes couple more
// than small-aperture theory has them, whose holes 0.07 in apart act on each
// other through the evanescent modes and whose directivity starts near 24
// dB, to 44 dB and 42 dB. Every figure says its model.
struct TunedExample {
  std::string model;  // appended to the example's [analysis]; empty: its default
  std::string title;
  double tuned, p5;   // worst directivity tuned, and its 5th percentile, at least (dB)
};

class TunedDesign : public ::testing::TestWithParam<TunedExample> {};

TEST_P(TunedDesign, TheDeliveredExampleMeetsTheTuningTargets) {
  const TunedExample& e = GetParam();
  const fs::path work = fresh_folder("design-tuned-example");
  std::string text = read_bytes(fs::path(source_dir()) / "data" / "wr90-20db-tuned.toml");
  if (!e.model.empty()) {
    text.replace(text.find("roughness = 0\n"), 14, "roughness = 0\nmodel = \"" + e.model + "\"\n");
  }
  write_bytes(work / "wr90-20db-tuned.toml", text);
  const ProgramRun run = run_design_in(work, {"wr90-20db-tuned.toml"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_NE(run.out.find("Model of the holes: " + e.title), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  on the holes' model " + e.title), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  trials on the holes' model " + e.title), std::string::npos) << run.out;
  const std::vector<double> directivity = numbers_after(run.out, "  worst directivity");
  ASSERT_EQ(directivity.size(), 2u) << run.out;
  EXPECT_GE(directivity[1], e.tuned);
  const std::vector<double> mean = numbers_after(run.out, "  mean coupling");
  ASSERT_EQ(mean.size(), 2u) << run.out;
  // The tuning holds the mean within 0.1 dB at its 85 frequencies; the
  // summary gives it at the 401 of the files, where it may round to 20.10.
  EXPECT_NEAR(mean[1], 20.0, 0.1 + 1e-9);
  EXPECT_NE(run.out.find("every hole at least 0.03 in across with 0.02 in of metal"), std::string::npos) << run.out;

  // The tolerance rows come after the tuning's: synthesised, then tuned.
  const std::string tolerances = run.out.substr(run.out.find("Tolerances:"));
  const std::vector<double> spread = numbers_after(tolerances, "  worst directivity");
  ASSERT_EQ(spread.size(), 6u) << tolerances;
  EXPECT_GE(spread[3], e.p5);
  EXPECT_LE(spread[0], spread[1]);
  EXPECT_LE(spread[1], spread[2]);

  const auto files = results_in(work / "wr90-20db-tuned");
  for (const char* f : {"tuned-holes.dat", "tuned-dimensional.txt", "tuned-frequency.txt", "tuned-coupler.s4p",
                        "tuning.svg", "tolerance.svg", "tolerance.csv"}) {
    EXPECT_TRUE(files.count(f)) << f;
  }
  // The spread table: a header and the 85 band frequencies, 5 % <= 50 % <= 95 %.
  std::istringstream csv(files.at("tolerance.csv"));
  std::string line;
  std::getline(csv, line);
  int rows = 0;
  while (std::getline(csv, line)) {
    std::vector<double> v;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) v.push_back(std::stod(cell));
    ASSERT_EQ(v.size(), 7u) << line;
    EXPECT_LE(v[1], v[2]);
    EXPECT_LE(v[2], v[3]);
    EXPECT_LE(v[4], v[5]);
    EXPECT_LE(v[5], v[6]);
    ++rows;
  }
  EXPECT_EQ(rows, 85);
  fs::remove_all(work.parent_path());
}

INSTANTIATE_TEST_SUITE_P(Models, TunedDesign,
                         ::testing::Values(TunedExample{"classical", "classical (small-aperture theory)", 54.0, 47.0},
                                           TunedExample{"", "calibrated on the finite elements", 44.0, 42.0}));

TEST(TunedDesign, RequirementsNoCouplerCanMeetGiveNoYieldInWords) {
  const fs::path work = fresh_folder("design-no-yield");
  write_bytes(work / "design.toml", kCopperCoupler +
                                        "[tolerance]\ndiameter = 0.001\ntrials = 40\n"
                                        "[requirements]\nmin_directivity_db = 90\n");
  const ProgramRun run = run_design_in(work, {"design.toml"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_NE(run.out.find("  synthesised:        0 of 40 trials, 0.0 % (95 % interval 0.0 to 8.8 %): no coupler cut "
                         "meets the requirements\n"),
            std::string::npos)
      << run.out;
  // Tolerances without tuning: the synthesised coupler's spread alone.
  EXPECT_EQ(run.out.find("Tuning ("), std::string::npos);
  EXPECT_TRUE(fs::exists(work / "design" / "tolerance.svg"));
  EXPECT_FALSE(fs::exists(work / "design" / "tuning.svg"));
  fs::remove_all(work.parent_path());
}

// Robust tuning in a design: over 20 trials it reports its percentile
// beside the nominal tuning's, and delivers the better of the two.
TEST(TunedDesign, RobustTuningReportsItsPercentileBesideTheNominalOne) {
  const fs::path work = fresh_folder("design-robust");
  write_bytes(work / "design.toml", kCopperCoupler + "[tune]\nrobust = true\n[tolerance]\ndiameter = 0.0005\ntrials = 20\n");
  const ProgramRun run = run_design_in(work, {"design.toml"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_NE(run.out.find("Tuning (robust directivity)"), std::string::npos) << run.out;
  const std::vector<double> p5 = numbers_after(run.out, "5th-percentile worst directivity");
  ASSERT_GE(p5.size(), 2u) << run.out;
  EXPECT_GE(p5[0], p5[1]);  // robust, then the nominal tuning's
  // The tolerance table's tuned 5th percentile is the one delivered.
  const std::vector<double> spread =
      numbers_after(run.out.substr(run.out.find("Tolerances:")), "  worst directivity");
  ASSERT_EQ(spread.size(), 6u) << run.out;
  EXPECT_NEAR(spread[3], p5[0], 0.006);
  fs::remove_all(work.parent_path());
}

struct Faulty {
  std::string name;
  std::string sections;  // after the copper coupler's 11 lines
  std::string message;   // after "brevantis-design: design.toml"
};

const Faulty kFaulty[] = {
    {"unknown_objective", "[tune]\nobjective = \"gain\"\n",
     ":13:13: tune.objective = \"gain\": must be \"directivity\" or \"flatness\"\n"},
    {"misspelt_tune_key", "[tune]\nobjectve = \"flatness\"\n",
     ":13:12: tune.objectve = \"flatness\": unknown key in [tune] (it has objective, coupling_tolerance_db, min_directivity_db, "
     "freeze_diameters, freeze_edge_distance, freeze_spacing, min_diameter, min_web, robust, step, fullwave, fullwave_budget, fullwave_engine, fullwave_mesh, fullwave_check)\n"},
    {"freeze_not_boolean", "[tune]\nfreeze_spacing = 1\n",
     ":13:18: tune.freeze_spacing = 1: true or false is needed here\n"},
    {"everything_frozen",
     "[tune]\nfreeze_diameters = true\nfreeze_edge_distance = true\nfreeze_spacing = true\n",
     ":15:18: tune.freeze_spacing = true: every quantity is frozen: the tuning has nothing to move\n"},
    {"no_coupling_tolerance", "[tune]\ncoupling_tolerance_db = 0\n",
     ":13:25: tune.coupling_tolerance_db = 0: must be greater than 0\n"},
    {"negative_web", "[tune]\nmin_web = -0.01\n", ":13:11: tune.min_web = -0.01: must not be negative\n"},
    {"robust_without_tolerance", "[tune]\nrobust = true\n",
     ":13:10: tune.robust = true: needs a [tolerance] section: its trials give the percentile\n"},
    {"robust_flatness", "[tune]\nobjective = \"flatness\"\nrobust = true\n[tolerance]\ndiameter = 0.001\n",
     ":14:10: tune.robust = true: robust tuning raises the 5th-percentile directivity: the objective must be "
     "\"directivity\"\n"},
    {"floor_for_directivity", "[tune]\nmin_directivity_db = 40\n",
     ":13:22: tune.min_directivity_db = 40: is the flatness tuning's floor: the objective must be \"flatness\" "
     "(the directivity tuning raises the directivity as high as it goes)\n"},
    {"floor_not_positive", "[tune]\nobjective = \"flatness\"\nmin_directivity_db = 0\n",
     ":14:22: tune.min_directivity_db = 0: must be greater than 0\n"},
    {"step_too_fine", "[tune]\nstep = 0.0001\n",
     ":13:8: tune.step = 1e-04: gives more than 2001 frequencies over the band 8.2000 to 12.4000 GHz\n"},
    {"step_past_32_bits", "[tune]\nstep = 1e-9\n",
     ":13:8: tune.step = 1e-09: gives more than 2001 frequencies over the band 8.2000 to 12.4000 GHz\n"},
    {"step_of_1_ghz", "[tune]\nstep = 1\n",
     ":13:8: tune.step = 1: judges the band 8.2000 to 12.4000 GHz at only 5 frequencies, too few for 7 apertures "
     "(at least 28: a step of at most 0.1555 GHz)\n"},
    {"step_of_2_1_ghz", "[tune]\nstep = 2.1\n",
     ":13:8: tune.step = 2.1: judges the band 8.2000 to 12.4000 GHz at only 3 frequencies, too few for 7 apertures "
     "(at least 28: a step of at most 0.1555 GHz)\n"},
    {"step_of_5_ghz", "[tune]\nstep = 5\n",
     ":13:8: tune.step = 5: judges the band 8.2000 to 12.4000 GHz at only 1 frequencies, too few for 7 apertures "
     "(at least 28: a step of at most 0.1555 GHz)\n"},
    {"diameter_past_the_guide", "[tune]\nmin_diameter = 1e30\n",
     ":13:16: tune.min_diameter = 1e+30: no hole in this guide can be that large: at most 0.4500 in across, half "
     "the guide's width\n"},
    {"diameter_past_the_webs", "[tune]\nmin_web = 0.3\nmin_diameter = 0.35\n",
     ":14:16: tune.min_diameter = 0.35: no hole in this guide can be that large: at most 0.3000 in across, with 0.3 "
     "in of metal to the side wall\n"},
    {"web_leaving_no_room", "[tune]\nmin_web = 0.5\n",
     ":13:11: tune.min_web = 0.5: leaves no room for a hole in a guide 0.9 in wide with that metal to the side "
     "wall\n"},
    {"negative_tolerance", "[tolerance]\nwall = -0.001\n", ":13:8: tolerance.wall = -0.001: must not be negative\n"},
    {"huge_tolerance", "[tolerance]\ndiameter = 0.5\n", ":13:12: tolerance.diameter = 0.5: must be at most 0.1 in\n"},
    {"unknown_distribution", "[tolerance]\ndistribution = \"gaussian\"\n",
     ":13:16: tolerance.distribution = \"gaussian\": must be \"uniform\" or \"normal\"\n"},
    {"no_trials", "[tolerance]\ntrials = 0\n", ":13:10: tolerance.trials = 0: must be from 1 to 100000\n"},
    {"requirements_without_tolerance", "[requirements]\nmax_vswr = 1.1\n",
     ":12:1: [requirements]: needs a [tolerance] section: the yield is counted over its trials\n"},
    {"empty_requirements", "[tolerance]\ndiameter = 0.001\n[requirements]\n",
     ":14:1: [requirements]: names no requirement (coupling_limit_db, min_directivity_db or max_vswr)\n"},
    {"vswr_below_one", "[tolerance]\ndiameter = 0.001\n[requirements]\nmax_vswr = 0.9\n",
     ":15:12: requirements.max_vswr = 0.9: must be at least 1\n"},
};

void PrintTo(const Faulty& c, std::ostream* os) { *os << c.name; }

// The band's figures of a response file: worst directivity, mean coupling,
// flatness and worst VSWR over the rows from low to high GHz.
std::vector<double> band_figures(const std::string& csv, double low, double high) {
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);
  double worst = 1e9, sum = 0, least = 1e9, most = -1e9, vswr = 0;
  int n = 0;
  while (std::getline(in, line)) {
    std::vector<double> v;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) v.push_back(std::stod(cell));
    if (v[0] < low || v[0] > high) continue;
    worst = std::min(worst, v[6]);
    sum += v[4];
    least = std::min(least, v[4]);
    most = std::max(most, v[4]);
    vswr = std::max(vswr, v[1]);
    ++n;
  }
  return {worst, sum / n, most - least, vswr};
}

// Every figure the tuning's summary gives for the band is that of the
// delivered response files over the band, for both couplers, at a coarse
// tuning step too.
TEST(TunedDesign, TheSummarysFiguresAreThoseOfTheDeliveredFiles) {
  const fs::path work = fresh_folder("design-tuned-figures");
  for (const char* step : {"0.15", "0.05"}) {
    write_bytes(work / "design.toml", kCopperCoupler + "[tune]\nstep = " + step + "\n");
    const ProgramRun run = run_design_in(work, {"design.toml", "--out", "out", "--force"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::vector<double> synthesised = band_figures(read_bytes(work / "out" / "coupler.csv"), 8.2, 12.4);
    const std::vector<double> tuned = band_figures(read_bytes(work / "out" / "tuned-coupler.csv"), 8.2, 12.4);
    const char* rows[] = {"  worst directivity", "  mean coupling", "  flatness", "  worst VSWR"};
    for (int r = 0; r < 4; ++r) {
      const std::vector<double> shown = numbers_after(run.out, rows[r]);
      ASSERT_EQ(shown.size(), 2u) << rows[r] << "\n" << run.out;
      const double half_digit = r == 3 ? 0.00006 : 0.006;
      EXPECT_NEAR(shown[0], synthesised[r], half_digit) << step << rows[r];
      EXPECT_NEAR(shown[1], tuned[r], half_digit) << step << rows[r];
    }
    EXPECT_GT(tuned[0], synthesised[0]) << step;
  }
  fs::remove_all(work.parent_path());
}

// A tuning that makes the coupler worse, or cannot meet its limits, delivers
// the synthesised coupler and says so (a caution: refused under --strict).
TEST(TunedDesign, ATuningThatDoesNotBetterTheCouplerIsNotDelivered) {
  const struct {
    std::string tune, why;
  } cases[] = {
      {"min_web = 0.2\n", "caution: the tuning did not improve the coupler: worst directivity"},
      {"min_diameter = 0.4\n", "caution: the tuning could not meet its limits: "},
  };
  for (const auto& c : cases) {
    const fs::path work = fresh_folder("design-tuning-declined");
    write_bytes(work / "design.toml", kCopperCoupler + kTune + c.tune);
    const ProgramRun run = run_design_in(work, {"design.toml", "--out", "out"});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_NE(run.err.find("brevantis-design: warning: design.toml: " + c.why), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("the synthesised coupler is delivered, without tuned files:\n  " + c.why.substr(9)),
              std::string::npos)
        << run.out;
    const auto files = results_in(work / "out");
    EXPECT_EQ(files.size(), kDesignResults);
    EXPECT_EQ(files.count("tuned-coupler.s4p"), 0u);

    const ProgramRun strict = run_design_in(work, {"design.toml", "--out", "strict", "--strict"});
    EXPECT_EQ(strict.exit_status, 2);
    EXPECT_NE(strict.err.find("(refused under --strict)"), std::string::npos) << strict.err;
    EXPECT_FALSE(fs::exists(work / "strict"));
    fs::remove_all(work.parent_path());
  }
}

class FaultyTuning : public ::testing::TestWithParam<Faulty> {};

TEST_P(FaultyTuning, OneLineExitTwoNothingWritten) {
  const Faulty& c = GetParam();
  const fs::path work = fresh_folder("design-tuning-fault-" + c.name);
  write_bytes(work / "design.toml", kCopperCoupler + c.sections);
  const ProgramRun run = run_design_in(work, {"design.toml"});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "brevantis-design: design.toml" + c.message);
  EXPECT_EQ(files_below(work).size(), 1u) << "something was written";
  fs::remove_all(work.parent_path());
}

INSTANTIATE_TEST_SUITE_P(Files, FaultyTuning, ::testing::ValuesIn(kFaulty),
                         [](const auto& info) { return info.param.name; });

}  // namespace
