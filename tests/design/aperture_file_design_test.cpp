// [coupler] aperture_file: a design of given holes. Its reports are the
// console's analysis of circuit elements of that file and its frequency
// analysis, byte for byte; it has no electrical report; it is refused with
// a law or a coupling beside it; and it can be verified.

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <tuple>
#include <utility>

#include "design/design_run.hpp"
#include "support/test_paths.hpp"

namespace fs = std::filesystem;
using namespace brevantis::testing;

namespace {

const std::string kDesign =
    "[coupler]\n"                      // 1
    "aperture_file = \"holes.dat\"\n"  // 2
    "holes = \"one\"\n"                // 3
    "[guide]\n"                        // 4
    "standard = \"WR-90\"\n"           // 5
    "[analysis]\n"                     // 6
    "step = 0.05\n"                    // 7
    "material = \"copper\"\n"          // 8
    "roughness = 63\n";                // 9

// The last line of the aperture file: the design centre in its first column.
std::string design_centre_of(const std::string& holes) {
  std::istringstream in(holes);
  std::string line, last;
  while (std::getline(in, line)) {
    if (!line.empty() && line.find_first_not_of(" \t\r") != std::string::npos) last = line;
  }
  return last.substr(0, last.find_first_of(" \t"));
}

TEST(ApertureFileDesign, ItsReportsAreTheConsolesAnalysisOfTheFile) {
  const fs::path work = fresh_folder("design-aperture-file");
  write_bytes(work / "BrevantisDEMO.DEF", delivered_defaults());
  const std::string holes = read_bytes(fs::path(source_dir()) / "data/HolesDEMO.DAT");
  write_bytes(work / "holes.dat", holes);
  write_bytes(work / "design.toml", kDesign);
  const ProgramRun run = run_design_in(work, {"design.toml", "--out", "result"});
  ASSERT_EQ(run.exit_status, 0) << run.err;

  const ProgramRun console = run_program_in(
      work, answer_lines({"1", "1", "2", "holes.dat", "0.9", "0.4", "0.05", "1", design_centre_of(holes), "1",
                          "dimensional.txt", "1", "8.2", "12.4", "0.05", "2", "3", "1", "frequency.txt", "4"}));
  ASSERT_EQ(console.exit_status, 0) << console.err;
  EXPECT_EQ(read_bytes(work / "result" / "dimensional.txt"), read_bytes(work / "dimensional.txt"));
  EXPECT_EQ(read_bytes(work / "result" / "frequency.txt"), read_bytes(work / "frequency.txt"));
  EXPECT_FALSE(fs::exists(work / "result" / "electrical.txt"));
  for (const char* f : {"coupler.s4p", "coupler.csv", "coupler.svg", "holes.csv", "wall.dxf"}) {
    EXPECT_TRUE(fs::exists(work / "result" / f)) << f;
  }
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
            "Design design.toml: the 7 apertures of holes.dat analysed, one hole at each");
}

TEST(ApertureFileDesign, FaultsAreOneLineAndNothingIsWritten) {
  struct Case {
    std::string design, holes, fault;
  } cases[] = {
      {"[coupler]\naperture_file = \"holes.dat\"\nlaw = \"binomial\"\n[guide]\nstandard = \"WR-90\"\n", "",
       "design.toml:3:7: coupler.law = \"binomial\": not with aperture_file: the file gives the holes of the coupler "
       "analysed"},
      {"[coupler]\naperture_file = \"missing.dat\"\n[guide]\nstandard = \"WR-90\"\n", "",
       "design.toml: cannot read missing.dat: No such file or directory"},
      {"[coupler]\naperture_file = \"holes.dat\"\n[guide]\nstandard = \"WR-90\"\n", "title\n60\n",
       "design.toml: holes.dat: the count of apertures must be from 1 to 50"},
  };
  for (const Case& c : cases) {
    const fs::path work = fresh_folder("design-aperture-fault");
    write_bytes(work / "design.toml", c.design);
    if (!c.holes.empty()) write_bytes(work / "holes.dat", c.holes);
    const ProgramRun run = run_design_in(work, {"design.toml", "--out", "result"});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, "brevantis-design: " + c.fault + "\n");
    EXPECT_FALSE(fs::exists(work / "result"));
  }
}

TEST(ApertureFileDesign, ACouplerOfGivenHolesIsVerified) {
#ifdef BREVANTIS_FULLWAVE
  if (access(BREVANTIS_OPENEMS, X_OK) != 0) GTEST_SKIP() << "openEMS is not installed (Debian package openems)";
#else
  GTEST_SKIP() << "built without the full-wave verification";
#endif
  const fs::path work = fresh_folder("design-aperture-verify");
  write_bytes(work / "holes.dat", "one hole\n1\n0.25 0.2 0.4\n10.3\n");
  write_bytes(work / "design.toml",
              "[coupler]\naperture_file = \"holes.dat\"\nholes = \"one\"\n[guide]\nstandard = \"WR-90\"\n"
              "[analysis]\nstep = 0.105\n[verify]\nengine = \"openems\"\nmesh = \"coarse\"\nfrequencies = 2\n");
  const ProgramRun run = run_design_in(work, {"design.toml", "--out", "result", "--jobs", "1"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_TRUE(fs::exists(work / "result" / "fullwave.s4p"));
  EXPECT_NE(run.out.find("Full-wave verification of design (openEMS, mesh coarse, 2 runs):"), std::string::npos)
      << run.out;
}

// Dimensions of four decimals, as a report prints them, may each be off by
// 0.00005 in: the summary says how far that moves the figures, with a
// figure; the same holes at nine significant digits have nothing to say.
TEST(ApertureFileDesign, TheSummaryStatesTheRoundingOfFourDecimalsOnly) {
  const std::string four = read_bytes(fs::path(source_dir()) / "data/HolesDEMO.DAT");
  std::string nine = four;
  for (const auto& [from, to] : {std::pair{"0.1888  ", "0.188812345  "}, std::pair{"0.2733  ", "0.273287654  "}}) {
    for (std::size_t at = nine.find(from); at != std::string::npos; at = nine.find(from, at + 1)) {
      nine.replace(at, std::string(from).size(), to);
    }
  }
  ASSERT_NE(nine, four);
  for (const auto& [name, holes, states] : {std::tuple{"four-decimals", four, true}, std::tuple{"nine-digits", nine, false}}) {
    const fs::path work = fresh_folder(std::string("design-rounding-") + name);
    write_bytes(work / "holes.dat", holes);
    write_bytes(work / "design.toml", kDesign);
    const ProgramRun run = run_design_in(work, {"design.toml", "--out", "result"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::size_t at = run.out.find("Rounding: the dimensions hold four decimals of an inch");
    EXPECT_EQ(at != std::string::npos, states) << name << "\n" << run.out;
    if (states) {
      EXPECT_NE(run.out.find("  move the worst directivity by -", at), std::string::npos) << run.out;
      EXPECT_NE(run.out.find("(tuned-holes.dat)\n", at), std::string::npos) << run.out;
    }
  }
}

}  // namespace
