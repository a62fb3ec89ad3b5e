// Console output that cannot be written ends the run with exit status 2 and
// the system's message, as a report file that cannot be written does; the
// report stored before it stays complete, and the console holds what could
// be written.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "e2e/session_folders.hpp"
#include "support/program_run.hpp"
#include "support/test_paths.hpp"

namespace fs = std::filesystem;
using namespace brevantis::testing;

namespace {

// Dimensional synthesis stored in COUPLER.TXT, then EXIT.
const fs::path kSession = sessions_root() / "dimensional_synthesis_stored";

struct LostOutput {
  std::string name;
  std::string out;          // where standard output goes ("": a file)
  std::size_t room;         // bytes the console may take (0: no limit)
  std::string err;
  bool report_stored;
};

void PrintTo(const LostOutput& c, std::ostream* os) { *os << c.name; }

class ConsoleOutput : public ::testing::TestWithParam<LostOutput> {};

TEST_P(ConsoleOutput, ThatCannotBeWrittenEndsTheRun) {
  const LostOutput& c = GetParam();
  const fs::path work = fresh_folder("console-" + c.name);
  write_bytes(work / "BrevantisDEMO.DEF", delivered_defaults());
  const ChildRun run = run_child(work, {fixed_clock_program()}, kSession / "stdin", c.out, {.file_size = c.room});
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.err, c.err);
  const std::string whole = read_bytes(kSession / "expected/stdout");
  if (c.room != 0) {
    EXPECT_EQ(run.out, whole.substr(0, c.room));
  }
  std::map<std::string, std::string> files{{"BrevantisDEMO.DEF", delivered_defaults()}};
  if (c.report_stored) files["COUPLER.TXT"] = read_bytes(kSession / "expected/files/COUPLER.TXT");
  EXPECT_EQ(files_below(work), files);
  fs::remove_all(work.parent_path());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ConsoleOutput,
    ::testing::Values(
        // Nothing can be written: the first prompt ends the run.
        LostOutput{"full_device", "/dev/full", 0,
                   "At console (unit = 6, file = 'stdout')\nRuntime error: No space left on device\n", false},
        // Room for all but the last prompt, after the report was stored.
        LostOutput{"file_size_limit", "", 8000,
                   "At console (unit = 6, file = 'stdout')\nRuntime error: File too large\n", true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
