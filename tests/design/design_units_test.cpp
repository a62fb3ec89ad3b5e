// A design file in millimetres, in inches, or with each length in its own
// unit is the same design: the same holes to the printed digits, the same
// reports, response files and drawing, in the unit the output asks for.

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <regex>
#include <string>

#include "design/design_run.hpp"

namespace fs = std::filesystem;
using namespace brevantis::testing;

namespace {

const std::string kCoupler =
    "[coupler]\nlaw = \"chebyshev\"\ncoupling_db = 20\napertures = 7\nholes = \"one\"\n";
const std::string kBand = "[band]\nlow = 8.2\nhigh = 12.4\n[analysis]\nstep = 0.0525\n";

struct UnitCase {
  std::string name;
  std::string top;         // before the sections
  std::string guide;       // the [guide] section's keys
  std::string edge;        // the edge distance
  std::string tolerance;   // the diameter tolerance
};

void PrintTo(const UnitCase& c, std::ostream* os) { *os << c.name; }

// WR-90, an edge distance of 0.2 in and diameters cut to +-0.0005 in.
const UnitCase kCases[] = {
    {"inches", "", "width = 0.9\nheight = 0.4\nwall = 0.05\n", "0.2", "0.0005"},
    {"inches_said", "units = \"in\"\n", "width = 0.9\nheight = 0.4\nwall = 0.05\n", "0.2", "0.0005"},
    {"millimetres", "units = \"mm\"\n", "width = 22.86\nheight = 10.16\nwall = 1.27\n", "5.08", "0.0127"},
    {"each_its_own", "", "width = \"22.86 mm\"\nheight = \"0.4 in\"\nwall = \"50 mil\"\n", "\"5.08mm\"", "\"0.5 mil\""},
    {"inches_in_a_millimetre_file", "units = \"mm\"\n", "width = \"0.9 in\"\nheight = \"0.4 in\"\nwall = \"0.05 in\"\n",
     "\"0.2 in\"", "\"0.0005 in\""},
};

// The whole folder and summary of a design, its output in millimetres.
struct Result {
  std::string out;
  std::map<std::string, std::string> files;
};

Result run(const UnitCase& c) {
  const fs::path work = fresh_folder("design-units-" + c.name);
  write_bytes(work / "coupler.toml", c.top + kCoupler + "edge_distance = " + c.edge + "\n[guide]\n" + c.guide + kBand +
                                         "[output]\nunits = \"mm\"\n[tolerance]\ndiameter = " + c.tolerance +
                                         "\ntrials = 20\n");
  const ProgramRun r = run_design_in(work, {"coupler.toml", "--out", "result", "--jobs", "1"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  Result result{r.out, results_in(work / "result")};
  fs::remove_all(work.parent_path());
  return result;
}

class DesignUnits : public ::testing::TestWithParam<UnitCase> {};

TEST_P(DesignUnits, GiveTheSameDesignAsInches) {
  static const Result inches = run(kCases[0]);
  const Result r = run(GetParam());
  EXPECT_EQ(r.out, inches.out);
  ASSERT_EQ(r.files.size(), inches.files.size());
  for (const auto& [name, text] : inches.files) EXPECT_EQ(r.files.at(name), text) << name;
  // Every length of the summary and the files in millimetres.
  EXPECT_NE(r.out.find("Guide 22.860 x 10.160 mm, wall 1.270 mm; band"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("edge distance 5.080 mm\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("diameter +-0.0127 mm"), std::string::npos) << r.out;
  EXPECT_EQ(r.files.at("holes.csv").rfind("hole,x_mm,y_mm,diameter_mm,diameter_tolerance_mm\n", 0), 0u);
  EXPECT_NE(r.files.at("wall.dxf").find("guide 22.86 x 10.16 mm"), std::string::npos);
}

// A length or roughness in an inch unit: "0.05 in", "125 micro-inches", "inches".
std::string inch_unit_in(const std::string& text) {
  static const std::regex inch(R"(([0-9] ?(in|mil|uin)\b)|inch)");
  std::smatch m;
  if (!std::regex_search(text, m, inch)) return "";
  const std::size_t at = static_cast<std::size_t>(m.position(0));
  return text.substr(at < 40 ? 0 : at - 40, 80);
}

// The summary, the plot, the Touchstone file's header, the tables and the
// drawing of a design in millimetres hold no inch unit (the console's own
// reports are in inches, as the console writes them).
TEST_P(DesignUnits, NothingOfAMillimetreDesignIsInInches) {
  const Result r = run(GetParam());
  EXPECT_EQ(inch_unit_in(r.out), "") << r.out;
  for (const char* name : {"coupler.s4p", "coupler.svg", "coupler.csv", "holes.csv", "hole-coupling.csv", "wall.dxf"}) {
    ASSERT_EQ(r.files.count(name), 1u) << name;
    EXPECT_EQ(inch_unit_in(r.files.at(name)), "") << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, DesignUnits, ::testing::ValuesIn(kCases), [](const auto& info) { return info.param.name; });

}  // namespace
