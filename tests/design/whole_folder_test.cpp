// A result folder changes as a whole: the old results or the new, complete
// and unmixed, however a run ends; one run at a time; results of an earlier
// design that the new one lacks are removed and named; nothing a run made is
// left when it fails; the design file is never a result.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "design/design_run.hpp"
#include "support/test_paths.hpp"

extern char** environ;

namespace fs = std::filesystem;
using namespace brevantis::testing;

namespace {

fs::path delivered(const std::string& name) { return fs::path(source_dir()) / "data" / (name + ".toml"); }

// Starts brevantis-design (clock fixed) in folder, its output thrown away.
// With `temporaries` given, the run's TMPDIR: what it leaves there is seen,
// and a run killed outright leaves nothing in the machine's own.
pid_t start_design(const fs::path& folder, const std::vector<std::string>& args, const fs::path& temporaries = {}) {
  std::vector<std::string> all{BREVANTIS_DESIGN_FIXED_CLOCK_EXE};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const fs::path here = fs::current_path();
  fs::current_path(folder);
  pid_t pid = -1;
  std::vector<std::string> variables;
  for (char** v = environ; *v != nullptr; ++v) {
    if (temporaries.empty() || std::string(*v).rfind("TMPDIR=", 0) != 0) variables.emplace_back(*v);
  }
  if (!temporaries.empty()) variables.push_back("TMPDIR=" + temporaries.string());
  std::vector<char*> envp;
  for (std::string& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  fs::current_path(here);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int wait_for(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// The tool's own folder: what is in it besides the lock and the current link.
std::vector<std::string> sets_in(const fs::path& folder) {
  std::vector<std::string> sets;
  for (const auto& e : fs::directory_iterator(folder / ".brevantis-design")) {
    const std::string name = e.path().filename().string();
    if (name != "lock" && name != "current") sets.push_back(name);
  }
  return sets;
}

// Killed at random points of runs with --force over old results, the folder
// holds one design's results or the other's, each complete and byte for byte
// what a whole run writes; the next run leaves nothing of the killed ones.
TEST(WholeFolder, KilledAnywhereItHoldsTheOldResultsOrTheNew) {
  const fs::path work = fresh_folder("design-killed");
  const std::string first = delivered("wr90-20db").string(), second = delivered("wr90-3db-superimposed").string();
  ASSERT_EQ(run_design_in(work, {second, "--out", "b"}).exit_status, 0);
  ASSERT_EQ(run_design_in(work, {first, "--out", "a"}).exit_status, 0);
  const auto results_of_second = results_in(work / "b");
  const auto results_of_first = results_in(work / "a");
  ASSERT_EQ(results_of_first.size(), kDesignResults);
  ASSERT_NE(results_of_first, results_of_second);

  // A whole run's length, to spread the kills over.
  const auto t0 = std::chrono::steady_clock::now();
  wait_for(start_design(work, {second, "--out", "timed", "--force", "--jobs", "1"}));
  const auto length = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);

  std::mt19937 random(20240307);
  // Up to half a run's length beyond it: a loaded machine runs some slower
  // than the timed one, and runs of either design must finish now and then
  // for the folder to switch between them.
  std::uniform_int_distribution<long> when(0, length.count() * 3 / 2 + 2000);
  int first_seen = 0, second_seen = 0;
  for (int kill = 0; kill < 30; ++kill) {
    const std::string design = kill % 2 == 0 ? second : first;
    const fs::path temporaries = work / ("tmp-" + std::to_string(kill));
    fs::create_directories(temporaries);
    const pid_t pid = start_design(work, {design, "--out", "a", "--force", "--jobs", "1"}, temporaries);
    std::this_thread::sleep_for(std::chrono::microseconds(when(random)));
    // Every fifth run of either design is let finish, so that the folder
    // switches however slow a loaded machine makes the runs.
    const bool finishes = kill % 5 == 4, terminated = !finishes && kill % 3 == 2;
    if (!finishes) ::kill(pid, terminated ? SIGTERM : SIGKILL);
    wait_for(pid);
    // A terminated run removes its temporaries (a killed one cannot).
    if (terminated) {
      EXPECT_TRUE(fs::is_empty(temporaries)) << "after kill " << kill << " by SIGTERM";
    }
    const auto now = results_in(work / "a");
    if (now == results_of_first) {
      ++first_seen;
    } else if (now == results_of_second) {
      ++second_seen;
    } else {
      ADD_FAILURE() << "after kill " << kill << " the folder holds " << now.size() << " results, neither set";
    }
  }
  // The runs alternate designs, so the kills landed on both sides of a switch.
  EXPECT_GT(first_seen, 0);
  EXPECT_GT(second_seen, 0);

  ASSERT_EQ(run_design_in(work, {first, "--out", "a", "--force"}).exit_status, 0);
  EXPECT_EQ(results_in(work / "a"), results_of_first);
  EXPECT_EQ(sets_in(work / "a").size(), 1u) << "a killed run's set survived the next run";
  for (const auto& e : fs::directory_iterator(work / "a")) {
    const std::string name = e.path().filename().string();
    EXPECT_TRUE(name[0] != '.' || name == ".brevantis-design") << "left behind: " << name;
  }
  fs::remove_all(work.parent_path());
}

// Two runs into one new folder, neither forced: one writes, the other is
// refused, whether it comes while the first is at work or after.
TEST(WholeFolder, OfTwoRunsAtOnceOneWritesAndTheOtherIsRefused) {
  const fs::path work = fresh_folder("design-two-runs");
  const std::string design = delivered("wr90-20db").string();
  for (int round = 0; round < 3; ++round) {
    const std::string out = "out" + std::to_string(round);
    const pid_t one = start_design(work, {design, "--out", out});
    const pid_t two = start_design(work, {design, "--out", out});
    const int a = wait_for(one), b = wait_for(two);
    ASSERT_TRUE(WIFEXITED(a) && WIFEXITED(b));
    EXPECT_EQ((WEXITSTATUS(a) == 0) + (WEXITSTATUS(b) == 0), 1) << "round " << round;
    EXPECT_EQ(results_in(work / out).size(), kDesignResults);
  }
  fs::remove_all(work.parent_path());
}

TEST(WholeFolder, AFolderAnotherRunHoldsIsRefusedNamingIt) {
  const fs::path work = fresh_folder("design-locked");
  fs::create_directories(work / "out" / ".brevantis-design");
  const int fd = ::open((work / "out" / ".brevantis-design" / "lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "4242\n", 5), 5);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  const ProgramRun run = run_design_in(work, {delivered("wr90-20db").string(), "--out", "out", "--force"});
  ::close(fd);
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.err,
            "brevantis-design: out is being written by another run of brevantis-design (process 4242); try again "
            "when it has finished\n");
  EXPECT_TRUE(results_in(work / "out").empty());
  fs::remove_all(work.parent_path());
}

// The tuned files of an earlier design are gone when the new one has none,
// and the summary names them.
TEST(WholeFolder, ResultsTheNewDesignLacksAreRemovedAndNamed) {
  const fs::path work = fresh_folder("design-stale");
  write_bytes(work / "mine.txt", "");
  ASSERT_EQ(run_design_in(work, {delivered("wr90-20db-tuned").string(), "--out", "out"}).exit_status, 0);
  write_bytes(work / "out" / "notes.txt", "mine");
  ASSERT_GT(results_in(work / "out").count("tuned-wall.dxf"), 0u);
  const ProgramRun run = run_design_in(work, {delivered("wr90-20db").string(), "--out", "out", "--force"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  auto results = results_in(work / "out");
  EXPECT_EQ(results.size(), kDesignResults + 1);
  EXPECT_EQ(results["notes.txt"], "mine");
  for (const char* gone : {"tuned-wall.dxf", "tuned-coupler.s4p", "tuning.svg", "tolerance.csv"}) {
    EXPECT_FALSE(fs::exists(fs::symlink_status(work / "out" / gone))) << gone;
    EXPECT_NE(run.out.find(std::string("Removed: out/") + gone + " (a result of the design before"),
              std::string::npos)
        << gone;
  }
  fs::remove_all(work.parent_path());
}

// Results an earlier version wrote as plain files are replaced when forced.
TEST(WholeFolder, PlainFilesAtTheResultsNamesAreReplacedWhenForced) {
  const fs::path work = fresh_folder("design-plain");
  for (const char* name : {"coupler.csv", "wall.dxf"}) write_bytes(work / "out" / name, "old");
  const std::string design = delivered("wr90-20db").string();
  const ProgramRun refused = run_design_in(work, {design, "--out", "out"});
  EXPECT_EQ(refused.exit_status, 2);
  EXPECT_EQ(read_bytes(work / "out" / "wall.dxf"), "old");
  EXPECT_EQ(run_design_in(work, {design, "--out", "out", "--force"}).exit_status, 0);
  EXPECT_NE(read_bytes(work / "out" / "wall.dxf"), "old");
  EXPECT_EQ(results_in(work / "out").size(), kDesignResults);
  fs::remove_all(work.parent_path());
}

TEST(WholeFolder, TheDesignFileIsNeverOneOfItsResults) {
  const fs::path work = fresh_folder("design-own-results");
  const std::string text = read_bytes(delivered("wr90-20db"));
  for (const char* name : {"coupler.csv", "wall.dxf", "electrical.txt"}) {
    write_bytes(work / "out" / name, text);
    const ProgramRun run = run_design_in(work, {"out/" + std::string(name), "--out", "out", "--force"});
    EXPECT_EQ(run.exit_status, 2) << name;
    EXPECT_EQ(run.err, "brevantis-design: the result out/" + std::string(name) + " would replace the design file out/" +
                           name + "\n");
    EXPECT_EQ(read_bytes(work / "out" / name), text);
    fs::remove_all(work / "out");
  }
  fs::remove_all(work.parent_path());
}

// Folders made for a run that then fails are gone again, however deep.
TEST(WholeFolder, FoldersMadeForAFailedRunAreRemoved) {
  const fs::path work = fresh_folder("design-failed-folders");
  write_bytes(work / "centre.toml",
              "[coupler]\nlaw = \"chebyshev\"\ncoupling_db = 3\napertures = 3\nholes = \"one\"\n"
              "edge_distance = 0.44\n[guide]\nstandard = \"WR-90\"\n");
  fs::create_directories(work / "kept");
  const struct {
    std::string out;
    fs::path gone;
  } cases[] = {{"a/b/c", work / "a"}, {"kept/x/y", work / "kept" / "x"}, {"kept", work / "kept" / ".brevantis-design"}};
  for (const auto& c : cases) {
    const ProgramRun run = run_design_in(work, {"centre.toml", "--out", c.out});
    EXPECT_EQ(run.exit_status, 2) << c.out;
    EXPECT_FALSE(fs::exists(c.gone)) << c.out;
  }
  EXPECT_TRUE(fs::is_directory(work / "kept"));
  fs::remove_all(work.parent_path());
}

}  // namespace
