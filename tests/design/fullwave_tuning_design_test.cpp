// [tune] fullwave = true end to end with the stand-in for the solver (the
// analysis with every diameter 0.004 in larger), so that the answer is known
// and the run takes seconds: the space-mapped coupler is the model-tuned one
// with holes smaller by the shift, the sm- files appear, the iteration table
// of the file is the summary's, the budget holds, and a run stopped by
// SIGTERM resumes from its kept evaluations without running them again and
// ends where an unstopped run ends.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "design/design_run.hpp"
#include "support/csv_table.hpp"
#include "support/test_paths.hpp"

namespace fs = std::filesystem;
using namespace brevantis::testing;

namespace {

constexpr double kShift = 0.004;  // inches: the stand-in's holes couple as holes this much larger

// A 20 dB, 7-hole WR-90 coupler, the model's tuning short (the mapping starts
// from whatever it reaches).
std::string design(const std::string& fullwave_keys) {
  return "[coupler]\n"
         "law = \"chebyshev\"\n"
         "coupling_db = 20.0\n"
         "apertures = 7\n"
         "holes = \"one\"\n"
         "[guide]\n"
         "standard = \"WR-90\"\n"
         "[analysis]\n"
         "step = 0.105\n"
         "[tune]\n"
         "step = 0.1\n"
         "fullwave = true\n" +
         fullwave_keys;
}

bool built_with_solver() {
#ifdef BREVANTIS_FULLWAVE
  return true;
#else
  return false;
#endif
}

struct StandIn {
  explicit StandIn(const std::string& value) { setenv("BREVANTIS_FULLWAVE_STAND_IN", value.c_str(), 1); }
  ~StandIn() { unsetenv("BREVANTIS_FULLWAVE_STAND_IN"); }
};

// The diameters of an aperture dimension file, hole by hole.
std::vector<double> diameters(const std::string& holes) {
  std::istringstream in(holes);
  std::string line;
  std::getline(in, line);
  std::getline(in, line);
  const int n = std::stoi(line);
  std::vector<double> d;
  for (int k = 0; k < n && std::getline(in, line); ++k) d.push_back(std::stod(line));
  return d;
}

int evaluations_run(const std::string& summary) {
  std::smatch m;
  if (!std::regex_search(summary, m, std::regex("full-wave evaluations: (\\d+) run now, (\\d+) replayed"))) return -1;
  return std::stoi(m[1]);
}

int evaluations_replayed(const std::string& summary) {
  std::smatch m;
  if (!std::regex_search(summary, m, std::regex("full-wave evaluations: (\\d+) run now, (\\d+) replayed"))) return -1;
  return std::stoi(m[2]);
}

std::size_t kept_evaluations(const fs::path& folder) {
  std::size_t n = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder / ".brevantis-design" / "cache" / "fullwave", ec)) {
    if (e.path().extension() == ".txt") ++n;
  }
  return n;
}

TEST(FullwaveTuning, MapsTheKnownShiftAwayAndWritesTheSmFilesAndTheirTable) {
  if (!built_with_solver()) GTEST_SKIP() << "built without openEMS (Debian package openems)";
  const fs::path work = fresh_folder("design-sm");
  write_bytes(work / "c.toml", design("fullwave_budget = 4\n"));
  const StandIn stand_in(std::to_string(kShift));
  const ProgramRun run = run_design_in(work, {"c.toml", "--out", "r", "--png"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  const fs::path r = work / "r";
  for (const char* name : {"sm-holes.dat", "sm-dimensional.txt", "sm-frequency.txt", "sm-coupler.s4p",
                           "sm-coupler.csv", "sm-wall.dxf", "sm-holes.csv", "sm-fullwave.s4p", "sm-iterations.csv",
                           "sm-fullwave.svg", "sm-fullwave.png"}) {
    EXPECT_TRUE(fs::is_regular_file(r / name)) << name;
    EXPECT_NE(run.out.find(std::string("Written: r/") + name + "\n"), std::string::npos) << name;
  }
  EXPECT_FALSE(fs::exists(r / "sm-electrical.txt"));

  // The stand-in's holes couple as holes kShift larger: the mapped coupler's
  // are the model-tuned coupler's less the shift.
  const std::vector<double> tuned = diameters(read_bytes(r / "tuned-holes.dat"));
  const std::vector<double> mapped = diameters(read_bytes(r / "sm-holes.dat"));
  ASSERT_EQ(tuned.size(), 7u);
  ASSERT_EQ(mapped.size(), 7u);
  for (std::size_t k = 0; k < 7; ++k) EXPECT_NEAR(mapped[k], tuned[k] - kShift, 3e-4) << k;

  // Every evaluation is the stand-in's, once: the synthesised coupler and the
  // steps, within the budget.
  const CsvTable table = read_csv(read_bytes(r / "sm-iterations.csv"));
  ASSERT_GE(table.rows.size(), 1u);
  const std::size_t steps = table.rows.size();
  EXPECT_LE(steps, 4u);
  EXPECT_EQ(evaluations_run(run.out), static_cast<int>(steps) + 1) << run.out;
  EXPECT_EQ(evaluations_replayed(run.out), 0);
  EXPECT_EQ(kept_evaluations(r), steps + 1);
  EXPECT_NE(run.out.find("Space mapping on a stand-in for the solver"), std::string::npos) << run.out;

  // The summary's table is the file's, step by step.
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    const std::string& accepted = table.at(i, "accepted");
    const std::string line = std::to_string(i + 1) + std::string(accepted == "yes" ? 7 : 8, ' ') + accepted;
    const std::size_t at = run.out.find("\n" + std::string(5, ' ') + line);
    ASSERT_NE(at, std::string::npos) << line << "\n" << run.out;
    const std::string shown = run.out.substr(at, run.out.find('\n', at + 1) - at);
    for (const char* name : {"fullwave_worst_directivity_db", "fullwave_mean_coupling_db", "fullwave_flatness_db",
                             "model_worst_directivity_db", "model_mean_coupling_db", "model_flatness_db"}) {
      EXPECT_NE(shown.find(" " + two_decimals(table.at(i, name))), std::string::npos) << name << shown;
    }
  }
  // The delivered full-wave response has the space-mapped coupler's figures.
  EXPECT_NE(read_bytes(r / "sm-fullwave.s4p").find("! Coupler: c (space-mapped)"), std::string::npos);
  const std::string plot = read_bytes(r / "sm-fullwave.svg");
  for (const char* id : {"coupling-synthesised", "coupling-model-tuned", "coupling-space-mapped",
                         "directivity-space-mapped"}) {
    EXPECT_NE(plot.find(id), std::string::npos) << id;
  }
}

TEST(FullwaveTuning, TheBudgetBoundsTheEvaluations) {
  if (!built_with_solver()) GTEST_SKIP() << "built without openEMS (Debian package openems)";
  const fs::path work = fresh_folder("design-sm-budget");
  write_bytes(work / "c.toml", design("fullwave_budget = 1\n"));
  const StandIn stand_in("0.01");
  const ProgramRun run = run_design_in(work, {"c.toml", "--out", "r"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  // One step of the mapping, then at most two of the surrogate on the
  // coupling (the stand-in's holes couple far too strongly).
  const CsvTable table = read_csv(read_bytes(work / "r" / "sm-iterations.csv"));
  ASSERT_GE(table.rows.size(), 2u);
  ASSERT_LE(table.rows.size(), 3u);
  EXPECT_EQ(table.at(0, "by"), "mapping");
  for (std::size_t k = 1; k < table.rows.size(); ++k) EXPECT_EQ(table.at(k, "by"), "surrogate");
  EXPECT_EQ(evaluations_run(run.out), 1 + static_cast<int>(table.rows.size())) << run.out;
  EXPECT_NE(run.out.find("  (s: a step of the surrogate on the coupling"), std::string::npos) << run.out;
}

// The flatness sought: after the mapping's one step, the surrogate's step on
// the flatness tunes the model's coupling corrected to that result, which
// also brings back the mean coupling the stand-in's wider holes lost, and
// that coupler is delivered.
TEST(FullwaveTuning, TheFlatnessTuningMapsWithTheSurrogatesFlatnessSteps) {
  if (!built_with_solver()) GTEST_SKIP() << "built without openEMS (Debian package openems)";
  const fs::path work = fresh_folder("design-sm-flat");
  write_bytes(work / "c.toml", design("objective = \"flatness\"\nmin_directivity_db = 30\nfullwave_budget = 1\n"));
  const StandIn stand_in(std::to_string(kShift));
  const ProgramRun run = run_design_in(work, {"c.toml", "--out", "r"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  const CsvTable table = read_csv(read_bytes(work / "r" / "sm-iterations.csv"));
  ASSERT_GE(table.rows.size(), 2u);
  EXPECT_EQ(table.at(0, "by"), "mapping");
  EXPECT_EQ(table.at(1, "by"), "surrogate-flatness");
  EXPECT_NE(run.out.find("  (f: a step of the surrogate on the flatness"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("worst directivity at least 30.00 dB, flatness at most "), std::string::npos) << run.out;
  auto off = [&](std::size_t k) { return std::fabs(std::stod(table.at(k, "fullwave_mean_coupling_db")) - 20.0); };
  EXPECT_GT(off(0), 0.3);
  std::smatch delivered;
  ASSERT_TRUE(std::regex_search(run.out, delivered, std::regex("the space-mapped coupler is step (\\d+) "))) << run.out;
  const std::size_t best = std::stoul(delivered[1]) - 1;
  ASSERT_LT(best, table.rows.size());
  EXPECT_EQ(table.at(best, "by"), "surrogate-flatness");
  EXPECT_LE(off(best), 0.1);
}

TEST(FullwaveTuning, AStoppedRunResumesWithoutRepeatingAnEvaluation) {
  if (!built_with_solver()) GTEST_SKIP() << "built without openEMS (Debian package openems)";
  const fs::path work = fresh_folder("design-sm-resume");
  write_bytes(work / "c.toml", design("fullwave_budget = 4\n"));

  // Each evaluation takes a second; SIGTERM once two are kept.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (chdir(work.c_str()) != 0) _exit(126);
    setenv("BREVANTIS_FULLWAVE_STAND_IN", (std::to_string(kShift) + ",1").c_str(), 1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execl(BREVANTIS_DESIGN_EXE, BREVANTIS_DESIGN_EXE, "c.toml", "--out", "r", static_cast<char*>(nullptr));
    _exit(127);
  }
  // The model's tuning comes first: seconds, or minutes under a sanitizer
  // on a loaded machine, so the wait is bounded by the run ending.
  int status = 0;
  bool ended = false;
  for (int k = 0; k < 24000 && kept_evaluations(work / "r") < 2; ++k) {
    if (waitpid(child, &status, WNOHANG) == child) {
      ended = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  ASSERT_FALSE(ended) << "the run ended, status " << status << ", before two evaluations were kept";
  ASSERT_EQ(kept_evaluations(work / "r"), 2u);
  kill(child, SIGTERM);
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  // No results, the kept evaluations stay.
  EXPECT_TRUE(results_in(work / "r").empty());
  EXPECT_EQ(kept_evaluations(work / "r"), 2u);

  const StandIn stand_in(std::to_string(kShift));
  const ProgramRun resumed = run_design_in(work, {"c.toml", "--out", "r"});
  ASSERT_EQ(resumed.exit_status, 0) << resumed.err;
  EXPECT_EQ(evaluations_replayed(resumed.out), 2) << resumed.out;
  const CsvTable table = read_csv(read_bytes(work / "r" / "sm-iterations.csv"));
  EXPECT_EQ(evaluations_run(resumed.out), static_cast<int>(table.rows.size()) + 1 - 2) << resumed.out;

  // It ends where a run never stopped ends.
  const ProgramRun whole = run_design_in(work, {"c.toml", "--out", "whole"});
  ASSERT_EQ(whole.exit_status, 0) << whole.err;
  for (const char* name : {"sm-holes.dat", "sm-iterations.csv", "sm-fullwave.s4p"}) {
    EXPECT_EQ(read_bytes(work / "r" / name), read_bytes(work / "whole" / name)) << name;
  }
  // And a rerun of the finished design runs nothing again.
  const ProgramRun again = run_design_in(work, {"c.toml", "--out", "r", "--force"});
  ASSERT_EQ(again.exit_status, 0) << again.err;
  EXPECT_EQ(evaluations_run(again.out), 0) << again.out;
}

// A kept evaluation is a result only when it is one: a number turned into a
// word, into NaN or into a wave of 1e301 (a coupling of -6020 dB), or a
// row cut off, is discarded with a caution and run again, and the run ends
// where a run with a sound cache ends.
TEST(FullwaveTuning, AKeptEvaluationThatIsNoResultIsDiscardedAndRunAgain) {
  if (!built_with_solver()) GTEST_SKIP() << "built without openEMS (Debian package openems)";
  struct Damage {
    std::string name, with;
  } damages[] = {{"word", "abc"}, {"nan", "nan"}, {"huge", "0x1p+1000"}, {"cut", ""}};
  const fs::path work = fresh_folder("design-sm-damaged");
  write_bytes(work / "c.toml", design("fullwave_budget = 1\n"));
  const StandIn stand_in(std::to_string(kShift));
  const ProgramRun sound = run_design_in(work, {"c.toml", "--out", "sound"});
  ASSERT_EQ(sound.exit_status, 0) << sound.err;
  for (const Damage& d : damages) {
    const fs::path cache = work / "sound" / ".brevantis-design" / "cache" / "fullwave";
    const fs::path kept = work / d.name / ".brevantis-design" / "cache" / "fullwave";
    fs::remove_all(work / d.name);
    fs::create_directories(kept.parent_path());
    fs::copy(cache, kept);
    for (const auto& e : fs::directory_iterator(kept)) {
      std::string text = read_bytes(e.path());
      const std::size_t row = text.find("columns\n") + 8;
      const std::size_t number_end = text.find(' ', row);
      text = d.with.empty() ? text.substr(0, number_end) + "\n" + text.substr(text.find("\n", row))
                            : text.substr(0, row) + d.with + text.substr(number_end);
      write_bytes(e.path(), text);
    }
    const ProgramRun run = run_design_in(work, {"c.toml", "--out", d.name, "--force"});
    ASSERT_EQ(run.exit_status, 0) << d.name << ": " << run.err;
    EXPECT_NE(run.err.find("warning: a kept full-wave evaluation is no result"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("caution: a kept full-wave evaluation is no result"), std::string::npos) << run.out;
    EXPECT_EQ(evaluations_replayed(run.out), 0) << d.name << ": " << run.out;
    EXPECT_EQ(evaluations_run(run.out), 1 + static_cast<int>(read_csv(read_bytes(work / "sound" / "sm-iterations.csv")).rows.size()))
        << d.name << ": " << run.out;
    for (const char* name : {"sm-holes.dat", "sm-iterations.csv", "sm-fullwave.s4p"}) {
      EXPECT_EQ(read_bytes(work / d.name / name), read_bytes(work / "sound" / name)) << d.name << " " << name;
    }
  }
}

// A cache that cannot be kept is said before any evaluation, not after all
// of them: a dangling link in its place.
// The delivered coupler's check is weighed before the mapping: one that
// would not fit the machine is said before the first evaluation.
TEST(FullwaveTuning, ACheckThatWouldNotFitIsRefusedBeforeTheMapping) {
#ifdef BREVANTIS_FULLWAVE
  if (std::string(BREVANTIS_FEM_PYTHON).empty()) GTEST_SKIP() << "no finite elements";
#else
  GTEST_SKIP() << "built without the full-wave engines";
#endif
  const fs::path work = fresh_folder("design-sm-check-memory");
  write_bytes(work / "c.toml", design("fullwave_budget = 1\n"));
  setenv("BREVANTIS_FEM_MEMORY_MB", "100", 1);
  const ProgramRun run = run_design_in(work, {"c.toml", "--out", "r"});
  unsetenv("BREVANTIS_FEM_MEMORY_MB");
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_NE(run.err.find("the full-wave check of the delivered coupler at mesh converged: the model would need about "),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("([tune] fullwave_check = a smaller mesh, or \"none\")"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("Full-wave evaluation"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(work / "r" / "sm-holes.dat"));
}

TEST(FullwaveTuning, ACacheThatCannotBeWrittenIsRefusedBeforeTheSolverRuns) {
  if (!built_with_solver()) GTEST_SKIP() << "built without openEMS (Debian package openems)";
  const fs::path work = fresh_folder("design-sm-unwritable");
  write_bytes(work / "c.toml", design("fullwave_budget = 1\n"));
  const StandIn stand_in(std::to_string(kShift));
  const ProgramRun first = run_design_in(work, {"c.toml", "--out", "r"});
  ASSERT_EQ(first.exit_status, 0) << first.err;
  const fs::path cache = work / "r" / ".brevantis-design" / "cache" / "fullwave";
  fs::remove_all(cache);
  fs::create_symlink(work / "nowhere" / "at-all", cache);
  const std::string before = read_bytes(work / "r" / "sm-holes.dat");
  const ProgramRun run = run_design_in(work, {"c.toml", "--out", "r", "--force"});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_NE(run.err.find("the full-wave evaluations cannot be kept: cannot make "), std::string::npos) << run.err;
  EXPECT_EQ(read_bytes(work / "r" / "sm-holes.dat"), before);
}

TEST(FullwaveTuning, FaultsOfTheFullwaveKeysAreOneLine) {
  struct Case {
    std::string keys, fault;
  } cases[] = {
      {"fullwave_budget = 0\n", "c.toml:13:19: tune.fullwave_budget = 0: must be from 1 to 50 full-wave runs\n"},
      {"fullwave_engine = \"openems\"\nfullwave_mesh = \"converged\"\n",
       "c.toml:14:17: tune.fullwave_mesh = \"converged\": must be \"coarse\", \"fine\", \"xfine\" or \"xxfine\"\n"},
      {"fullwave_mesh = \"xxfine\"\n",
       "c.toml:13:17: tune.fullwave_mesh = \"xxfine\": must be \"coarse\", \"fine\" or \"xfine\"\n"},
      {"fullwave_check = \"finest\"\n",
       "c.toml:13:18: tune.fullwave_check = \"finest\": must be \"none\", \"coarse\", \"fine\", \"xfine\" or "
       "\"converged\"\n"},
      {"fullwave_engine = \"fdtd\"\n",
       "c.toml:13:19: tune.fullwave_engine = \"fdtd\": must be \"fem\" or \"openems\"\n"},
  };
  for (const Case& c : cases) {
    const fs::path work = fresh_folder("design-sm-fault");
    write_bytes(work / "c.toml", design(c.keys));
    const ProgramRun run = run_design_in(work, {"c.toml", "--out", "r"});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, "brevantis-design: " + c.fault);
    EXPECT_FALSE(fs::exists(work / "r"));
  }
  const fs::path work = fresh_folder("design-sm-fault");
  std::string text = design("");
  text.replace(text.find("fullwave = true\n"), 16, "fullwave_mesh = \"fine\"\n");
  write_bytes(work / "c.toml", text);
  const ProgramRun run = run_design_in(work, {"c.toml", "--out", "r"});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.err, "brevantis-design: c.toml:12:17: tune.fullwave_mesh = \"fine\": needs fullwave = true in [tune]\n");
}

}  // namespace

namespace {

// Two 0.22 in holes, lossless, at the coarse mesh with a budget of one: two
// evaluations of two engine runs each, some 15 s on one core. The spacing
// is frozen: tuned, it closes the web between the holes to min_web, thinner
// than the coarse grid's cell, and the grid then joins the two holes. The real
// solver's path: its cost said first, the files, the kept evaluations, no
// scratch left, and the summary's full-wave figures are sm-fullwave.s4p's.
class FullwaveTuningEngine : public ::testing::TestWithParam<std::string> {};

TEST_P(FullwaveTuningEngine, OnTheSolverATwoHoleCouplerAtTheCoarseMesh) {
  const bool fem = GetParam() == "fem";
#ifdef BREVANTIS_FULLWAVE
  if (!fem && access(BREVANTIS_OPENEMS, X_OK) != 0) GTEST_SKIP() << "openEMS is not installed (Debian package openems)";
  if (fem && std::string(BREVANTIS_FEM_PYTHON).empty()) GTEST_SKIP() << "no finite elements";
#else
  GTEST_SKIP() << "built without the full-wave engines";
#endif
  const fs::path work = fresh_folder("design-sm-solver");
  const fs::path scratch = work / "tmp";
  fs::create_directories(scratch);
  write_bytes(work / "two.toml",
              "[coupler]\n"
              "law = \"binomial\"\n"
              "coupling_db = 40.0\n"
              "apertures = 2\n"
              "holes = \"one\"\n"
              "edge_distance = 0.2\n"
              "[guide]\n"
              "standard = \"WR-90\"\n"
              "[analysis]\n"
              "step = 0.105\n"
              "resistivity = 0\n"
              "roughness = 0\n"
              "model = \"classical\"\n"  // the flow through the solver, on the model its figures below name
              "[tune]\n"
              "step = 0.2\n"
              "freeze_spacing = true\n"
              "fullwave = true\n"
              "coupling_tolerance_db = 10\n"  // the surrogate's steps not needed
              "fullwave_budget = 1\n"
              "fullwave_engine = \"" + GetParam() + "\"\n"
              "fullwave_mesh = \"coarse\"\n" +
              (fem ? "fullwave_check = \"coarse\"\n" : ""));
  unsetenv("BREVANTIS_FULLWAVE_STAND_IN");
  setenv("TMPDIR", scratch.c_str(), 1);
  const ProgramRun run = run_design_in(work, {"two.toml", "--out", "r", "--jobs", fem ? "2" : "1"});
  unsetenv("TMPDIR");
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_NE(run.err.find(fem ? "Space mapping on the finite elements, mesh coarse: the synthesised coupler and at "
                               "most 1 mapping evaluation, each 1 solver run of about "
                             : "Space mapping on openEMS, mesh coarse: the synthesised coupler and at most 1 mapping "
                               "evaluation, each 2 engine runs of about "),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.out.find(fem ? "Space mapping on finite elements, level coarse alone (rim cells of 1/25"
                             : "Space mapping on openEMS, mesh coarse, the two grid placements averaged"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(evaluations_run(run.out), 2) << run.out;
  EXPECT_EQ(kept_evaluations(work / "r"), 2u);
  if (fem) {
    // The delivered coupler checked with its uncertainty, its matrices kept.
    EXPECT_NE(run.out.find("  the space-mapped coupler checked by finite elements, mesh coarse ("), std::string::npos)
        << run.out;
    EXPECT_NE(read_bytes(work / "r" / "sm-fullwave-coarse.s4p").find("uncertain by its change from the level below"),
              std::string::npos);
    EXPECT_NE(read_bytes(work / "r" / "sm-fullwave.svg").find("id=\"coupling-check\""), std::string::npos);
  }
  // Only the staircase's caution on a web the tuning closed to min_web.
  for (std::size_t at = run.out.find("caution:"); at != std::string::npos; at = run.out.find("caution:", at + 1)) {
    EXPECT_FALSE(fem) << run.out;
    EXPECT_NE(run.out.substr(at, 60).find("its thinnest web of metal"), std::string::npos) << run.out;
  }
  for (const auto& e : fs::recursive_directory_iterator(scratch)) ADD_FAILURE() << "left: " << e.path();

  // The full-wave mean coupling of the summary's table is the mean of
  // sm-fullwave.s4p's S31 over its frequencies.
  std::istringstream s4p(read_bytes(work / "r" / "sm-fullwave.s4p"));
  double sum = 0;
  int n = 0;
  for (std::string line; std::getline(s4p, line);) {
    if (line.empty() || line[0] == '!' || line[0] == '#' || line[0] == ' ') continue;
    std::istringstream row(line);
    double f, s11, a11, s12, a12, s13;
    row >> f >> s11 >> a11 >> s12 >> a12 >> s13;
    sum += -s13;  // S13 = S31
    ++n;
  }
  const CsvTable table = read_csv(read_bytes(work / "r" / "sm-iterations.csv"));
  ASSERT_EQ(table.rows.size(), 1u);
  ASSERT_GT(n, 0);
  const std::vector<std::string>& row = table.rows[0];
  EXPECT_NEAR(std::stod(table.at(0, "fullwave_mean_coupling_db")), sum / n, 1e-5);
  if (fem) {
    // The finite elements and the model agree on holes this small to within
    // the model's own error, a fraction of a dB over the band's mean.
    EXPECT_NEAR(std::stod(row[4]), std::stod(row[7]), 0.6);
  } else {
    // A coarse grid's staircase couples more than the round holes, by a few dB (see tests/fullwave).
    EXPECT_LT(std::stod(row[4]), std::stod(row[7]) + 1.0);
    EXPECT_GT(std::stod(row[4]), std::stod(row[7]) - 6.0);
  }
}

INSTANTIATE_TEST_SUITE_P(FullwaveTuning, FullwaveTuningEngine, ::testing::Values("openems", "fem"));

}  // namespace
