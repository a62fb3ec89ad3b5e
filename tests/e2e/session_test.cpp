// Whole sessions of the real program: each folder under tests/e2e/sessions
// holds the console input (stdin), optional files to place in the working
// folder (setup/; the delivered defaults file is placed unless setup/ has its
// own or holds a file named NO_DEFAULTS), and what must come out
// (expected/stdout, expected/stderr, expected/exit_status, and every file
// the run leaves behind under expected/files/). Everything is compared whole,
// byte for byte.
//
// BREVANTIS_UPDATE_SESSIONS=1 rewrites expected/ from the actual run; review
// every change before committing it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "support/test_paths.hpp"

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void spit(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

std::vector<std::string> session_names() {
  std::vector<std::string> names;
  const fs::path root = fs::path(brevantis::testing::source_dir()) / "tests/e2e/sessions";
  for (const auto& e : fs::directory_iterator(root)) {
    if (e.is_directory()) names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::map<std::string, std::string> files_in(const fs::path& dir) {
  std::map<std::string, std::string> files;
  if (!fs::exists(dir)) return files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (e.is_regular_file()) files[fs::relative(e.path(), dir).string()] = slurp(e.path());
  }
  return files;
}

class Session : public ::testing::TestWithParam<std::string> {};

TEST_P(Session, MatchesItsTranscript) {
  const fs::path session = fs::path(brevantis::testing::source_dir()) / "tests/e2e/sessions" / GetParam();
  const fs::path scratch = fs::temp_directory_path() / ("brevantis-e2e-" + GetParam() + "-" +
                                                        std::to_string(::getpid()));
  const fs::path work = scratch / "work";
  fs::remove_all(scratch);
  fs::create_directories(work);

  // The working folder: the session's own files, else the delivered defaults.
  const fs::path setup = session / "setup";
  auto placed = files_in(setup);
  const bool no_defaults = placed.erase("NO_DEFAULTS") > 0;
  if (!no_defaults && !placed.count("BrevantisDEMO.DEF")) {
    placed["BrevantisDEMO.DEF"] = slurp(fs::path(brevantis::testing::source_dir()) / "data/BrevantisDEMO.DEF");
  }
  for (const auto& [name, bytes] : placed) spit(work / name, bytes);

  const std::string command = "cd '" + work.string() + "' && timeout 60 '" +
                              brevantis::testing::fixed_clock_program() + "' < '" +
                              (session / "stdin").string() + "' > ../stdout 2> ../stderr";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  const std::string exit_status = std::to_string(WEXITSTATUS(status)) + "\n";

  // Every file the run left behind, inputs included (an input must not change).
  const auto left = files_in(work);
  const std::string out = slurp(scratch / "stdout");
  const std::string err = slurp(scratch / "stderr");
  const fs::path expected = session / "expected";

  if (std::getenv("BREVANTIS_UPDATE_SESSIONS")) {
    fs::remove_all(expected);
    spit(expected / "stdout", out);
    spit(expected / "stderr", err);
    spit(expected / "exit_status", exit_status);
    for (const auto& [name, bytes] : left) {
      if (!placed.count(name) || placed[name] != bytes) spit(expected / "files" / name, bytes);
    }
  }

  EXPECT_EQ(slurp(expected / "exit_status"), exit_status);
  EXPECT_EQ(slurp(expected / "stdout"), out);
  EXPECT_EQ(slurp(expected / "stderr"), err);
  auto wanted = files_in(expected / "files");
  for (const auto& [name, bytes] : placed) {
    if (!wanted.count(name)) wanted[name] = bytes;  // inputs stay as they were
  }
  EXPECT_EQ(wanted.size(), left.size()) << "files left in the working folder differ";
  for (const auto& [name, bytes] : wanted) {
    auto it = left.find(name);
    ASSERT_NE(it, left.end()) << name << " was not written";
    EXPECT_EQ(bytes, it->second) << name << " differs";
  }
  fs::remove_all(scratch);
}

INSTANTIATE_TEST_SUITE_P(Transcripts, Session, ::testing::ValuesIn(session_names()),
                         [](const auto& info) { return info.param; });

}  // namespace
