// An endless line, in the console answers or in the aperture dimension file,
// is read to its end without being held: the run's memory stays small and
// its outcome is that of the session with the line cut to the columns its
// rule reads. The lines are made long with holes in sparse files (bytes of
// zero, as from /dev/zero), so they cost no disk.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/session_folders.hpp"
#include "support/program_run.hpp"
#include "support/test_paths.hpp"

namespace fs = std::filesystem;
using namespace brevantis::testing;

namespace {

constexpr std::size_t kMegabyte = 1024 * 1024;
constexpr std::size_t kEndless = 64 * kMegabyte;   // zero bytes after each lengthened line

// A line of the file and what it is lengthened from: the line itself padded
// with blanks to the columns its rule reads.
struct Lengthened {
  std::string line;
  std::string start;
};

struct EndlessCase {
  std::string name;
  std::string session;
  std::string file;  // "stdin", or a file of the session's setup
  std::vector<Lengthened> lines;
};

void PrintTo(const EndlessCase& c, std::ostream* os) { *os << c.name; }

// Writes `text` with each of the lines replaced by its start and kEndless
// zero bytes (a hole) before its line end.
void write_lengthened(const fs::path& p, std::string text, const std::vector<Lengthened>& lines) {
  const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  std::size_t from = 0;
  auto put = [&](const std::string& s) { ASSERT_EQ(::write(fd, s.data(), s.size()), static_cast<ssize_t>(s.size())); };
  for (const Lengthened& l : lines) {
    const std::size_t at = ("\n" + text).find("\n" + l.line + "\n", from);
    ASSERT_NE(at, std::string::npos) << l.line;
    put(text.substr(from, at - from) + l.start);
    ASSERT_GE(::lseek(fd, static_cast<off_t>(kEndless), SEEK_CUR), 0);
    from = at + l.line.size();
  }
  put(text.substr(from));
  ::close(fd);
}

class EndlessLine : public ::testing::TestWithParam<EndlessCase> {};

TEST_P(EndlessLine, IsReadInBoundedMemoryWithTheSameOutcome) {
  const EndlessCase& c = GetParam();
  const fs::path session = sessions_root() / c.session;
  const fs::path work = fresh_folder("endless-" + c.name);
  std::map<std::string, std::string> placed = files_below(session / "setup");
  placed.emplace("BrevantisDEMO.DEF", delivered_defaults());
  for (const auto& [name, bytes] : placed) write_bytes(work / name, bytes);
  const fs::path in = work.parent_path() / "stdin";
  write_bytes(in, read_bytes(session / "stdin"));
  write_lengthened(c.file == "stdin" ? in : work / c.file, read_bytes(c.file == "stdin" ? in : work / c.file),
                   c.lines);
  if (c.file != "stdin") placed.erase(c.file);

  const ChildRun run = run_child(work, {fixed_clock_program()}, in);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(std::to_string(run.exit_status) + "\n", read_bytes(session / "expected/exit_status"));
  EXPECT_EQ(run.out, read_bytes(session / "expected/stdout"));
  EXPECT_EQ(run.err, read_bytes(session / "expected/stderr"));
  std::map<std::string, std::string> files = files_below(work);
  if (c.file != "stdin") files.erase(c.file);
  std::map<std::string, std::string> wanted = files_below(session / "expected/files");
  wanted.insert(placed.begin(), placed.end());
  EXPECT_EQ(files, wanted);
  // Far below the length of one such line.
  if (!kAddressSanitizer) {
    EXPECT_LT(run.peak_memory_kb, 32 * 1024);
  }
  fs::remove_all(work.parent_path());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, EndlessLine,
    ::testing::Values(
        EndlessCase{"console_answers",
                    "dimensional_synthesis_stored",
                    "stdin",
                    {{"", std::string(20, ' ')},
                     {"1", "1" + std::string(12, ' ')},
                     {"COUPLER.TXT", "COUPLER.TXT" + std::string(9, ' ')}}},
        EndlessCase{"aperture_file_records",
                    "analysis_file_frequency",
                    "HolesDEMO.DAT",
                    {{"WR-90 20 dB 7-hole Chebyshev topwall coupler, 0.050 in wall",
                      "WR-90 20 dB 7-hole Chebyshev topwall coupler, 0.050 in wall"},
                     {"7             number of apertures", "7             number of apertures"},
                     {"0.3473  0.2016  0.4059    hole 4", "0.3473  0.2016  0.4059    hole 4"},
                     {"10.132        design centre frequency, GHz", "10.132        design centre frequency, GHz"}}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
