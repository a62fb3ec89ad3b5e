// Whole sessions of the real program: each folder under tests/e2e/sessions
// holds the console input (stdin), optional files to place in the working
// folder (setup/; the delivered defaults file is placed unless setup/ has its
// own or holds a file named NO_DEFAULTS), and what must come out
// (expected/stdout, expected/stderr, expected/exit_status, and every file
// the run writes or changes, under expected/files/). Everything is compared
// whole, byte for byte.
//
// BREVANTIS_UPDATE_SESSIONS=1 rewrites expected/ from the actual run; review
// every change before committing it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/session_folders.hpp"
#include "support/program_run.hpp"
#include "support/test_paths.hpp"

namespace fs = std::filesystem;
using namespace brevantis::testing;

namespace {

class Session : public ::testing::TestWithParam<std::string> {};

TEST_P(Session, MatchesItsTranscript) {
  const fs::path session = sessions_root() / GetParam();
  const fs::path work = fresh_folder("session-" + GetParam());

  auto placed = files_below(session / "setup");
  const bool no_defaults = placed.erase("NO_DEFAULTS") > 0;
  if (!no_defaults && !placed.count("BrevantisDEMO.DEF")) placed["BrevantisDEMO.DEF"] = delivered_defaults();
  for (const auto& [name, bytes] : placed) write_bytes(work / name, bytes);

  const ProgramRun run = run_program_in(work, read_bytes(session / "stdin"));
  ASSERT_GE(run.exit_status, 0) << "the program did not end by itself";
  const std::string exit_status = std::to_string(run.exit_status) + "\n";
  const auto left = files_below(work);
  const fs::path expected = session / "expected";

  if (std::getenv("BREVANTIS_UPDATE_SESSIONS")) {
    fs::remove_all(expected);
    write_bytes(expected / "stdout", run.out);
    write_bytes(expected / "stderr", run.err);
    write_bytes(expected / "exit_status", exit_status);
    for (const auto& [name, bytes] : left) {
      if (!placed.count(name) || placed[name] != bytes) write_bytes(expected / "files" / name, bytes);
    }
  }

  EXPECT_EQ(read_bytes(expected / "exit_status"), exit_status);
  EXPECT_EQ(read_bytes(expected / "stdout"), run.out);
  EXPECT_EQ(read_bytes(expected / "stderr"), run.err);
  auto wanted = files_below(expected / "files");
  for (const auto& [name, bytes] : placed) {
    if (!wanted.count(name)) wanted[name] = bytes;  // inputs stay as they were
  }
  for (const auto& [name, bytes] : wanted) {
    auto it = left.find(name);
    ASSERT_NE(it, left.end()) << name << " was not written";
    EXPECT_EQ(bytes, it->second) << name << " differs";
  }
  for (const auto& [name, bytes] : left) EXPECT_TRUE(wanted.count(name)) << name << " was not expected";
  fs::remove_all(work.parent_path());
}

INSTANTIATE_TEST_SUITE_P(Transcripts, Session, ::testing::ValuesIn(session_names()),
                         [](const auto& info) { return info.param; });

}  // namespace
