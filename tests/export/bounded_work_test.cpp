// The rounding bound of a long sweep keeps the export's memory near that of
// the same sweep without it: the benchmark's 50 pairs of four-decimal holes at
// 100,001 frequencies against the same holes with one dimension of nine
// digits (no bound). Short of memory, the export ends with one line and exit
// status 2, never on an uncaught exception on one of its threads, nor by the
// signal its PNG renderer ends by.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "export/export_run.hpp"
#include "support/test_paths.hpp"

namespace fs = std::filesystem;
using namespace brevantis::testing;

namespace {

const std::string kFifty = "bench/fifty_apertures.dat";

ChildRun long_sweep(const fs::path& work, const std::string& input, brevantis::testing::ChildLimits limits = {},
                    const std::string& jobs = "2") {
  return run_child(work,
                   {BREVANTIS_EXPORT_EXE, input, "--width", "0.9", "--height", "0.4", "--wall", "0.05", "--pair", "2",
                    "--start", "8.2", "--stop", "12.4", "--step", "0.000042", "--jobs", jobs, "--csv", "a.csv"},
                   "/dev/null", {}, limits);
}

TEST(BoundedWork, TheRoundingBoundOfALongSweepNeedsLittleMoreMemory) {
  const fs::path work = fresh_folder("export-bounded");
  std::string four = read_bytes(fs::path(source_dir()) / kFifty);
  write_bytes(work / "four.dat", four);
  const std::size_t first = four.find("0.0096 ");
  ASSERT_NE(first, std::string::npos);
  write_bytes(work / "nine.dat", four.replace(first, 7, "0.00960000123 "));
  const ChildRun nine = long_sweep(work, "nine.dat");
  const ChildRun bound = long_sweep(work, "four.dat");
  ASSERT_EQ(nine.exit_status, 0) << nine.err;
  ASSERT_EQ(bound.exit_status, 0) << bound.err << " signal " << bound.signal;
  EXPECT_EQ(nine.out.find("Rounding:"), std::string::npos) << nine.out;
  EXPECT_NE(bound.out.find("Rounding: the dimensions hold four decimals"), std::string::npos) << bound.out;
  if (!kAddressSanitizer) {
    EXPECT_LE(bound.peak_memory_kb, 2 * nine.peak_memory_kb)
        << bound.peak_memory_kb << " kB with the bound, " << nine.peak_memory_kb << " kB without";
  }
  fs::remove_all(work.parent_path());
}

// Too little memory for the sweep's matrices: one line, exit 2, on one
// thread or on several.
TEST(BoundedWork, OutOfMemoryIsOneLineAndExitTwo) {
  if (kAddressSanitizer) GTEST_SKIP() << "the sanitizer's own memory is counted";
  const fs::path work = fresh_folder("export-out-of-memory");
  write_bytes(work / "four.dat", read_bytes(fs::path(source_dir()) / kFifty));
  for (const std::string jobs : {"1", "4"}) {
    const ChildRun run = long_sweep(work, "four.dat", {.data = 40u << 20}, jobs);
    EXPECT_EQ(run.signal, 0) << jobs << " jobs";
    EXPECT_EQ(run.exit_status, 2) << jobs << " jobs: " << run.err;
    EXPECT_EQ(run.err, "brevantis-export: out of memory\n") << jobs << " jobs";
    EXPECT_FALSE(fs::exists(work / "a.csv"));
  }
  fs::remove_all(work.parent_path());
}

// --png short of memory: GLib ends its process by SIGTRAP when it cannot
// allocate, so at every limit the export either writes the PNG or says in
// one line why not, exit 2; never a signal.
TEST(BoundedWork, APngShortOfMemoryIsWrittenOrOneLine) {
  if (kAddressSanitizer) GTEST_SKIP() << "the sanitizer's own memory is counted";
  const fs::path work = fresh_folder("export-png-memory");
  write_bytes(work / "holes.dat", read_bytes(fs::path(source_dir()) / "data/HolesDEMO.DAT"));
  for (const std::size_t megabytes : {16u, 20u, 24u, 34u, 50u, 200u}) {
    fs::remove(work / "a.png");
    const ChildRun run = run_child(work,
                                   {BREVANTIS_EXPORT_EXE, "holes.dat", "--width", "0.9", "--height", "0.4", "--wall",
                                    "0.05", "--pair", "2", "--png", "a.png"},
                                   "/dev/null", {}, {.data = megabytes << 20});
    EXPECT_EQ(run.signal, 0) << megabytes << " MB";
    if (run.exit_status == 0) {
      EXPECT_EQ(read_bytes(work / "a.png").substr(1, 3), "PNG") << megabytes << " MB";
    } else {
      EXPECT_EQ(run.exit_status, 2) << megabytes << " MB";
      EXPECT_EQ(run.err.rfind("brevantis-export: ", 0), 0u) << megabytes << " MB: " << run.err;
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << megabytes << " MB: " << run.err;
      EXPECT_FALSE(fs::exists(work / "a.png")) << megabytes << " MB";
    }
  }
  fs::remove_all(work.parent_path());
}

}  // namespace
