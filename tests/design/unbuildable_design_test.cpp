// Couplers the machine shop cannot make, in WR-90 with the shop's default
// limits (holes at least 0.030 inch across, 0.020 inch of metal between
// them and to the side walls): each ends the run with status 2 and a
// message naming the holes, the metal left and what to change, and writes
// nothing; with --allow-unbuildable everything is written, the drawing and
// the summary marked NOT FOR MANUFACTURE.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "design/design_run.hpp"
#include "drawing/dxf_read_back.hpp"
#include "support/test_paths.hpp"

namespace fs = std::filesystem;
using namespace brevantis::testing;

namespace {

struct UnbuildableCase {
  const char* name;
  const char* coupler;  // the [coupler] section's keys
  const char* message;  // a line of the refusal, after "brevantis-design: NAME.toml: "
};

void PrintTo(const UnbuildableCase& c, std::ostream* os) { *os << c.name; }

std::string design_text(const UnbuildableCase& c) {
  // Pairs unless the case says one row.
  const std::string holes = std::string(c.coupler).find("holes =") == std::string::npos ? "\nholes = \"pair\"" : "";
  return std::string("[coupler]\nlaw = \"chebyshev\"\n") + c.coupler + holes + "\n[guide]\nstandard = \"WR-90\"\n";
}

class Unbuildable : public ::testing::TestWithParam<UnbuildableCase> {};

TEST_P(Unbuildable, StatusTwoNamesTheHolesAndWritesNothing) {
  const UnbuildableCase& c = GetParam();
  const fs::path work = fresh_folder(std::string("design-unbuildable-") + c.name);
  const std::string file = std::string(c.name) + ".toml";
  write_bytes(work / file, design_text(c));

  const ProgramRun refused = run_design_in(work, {file, "--out", "out"});
  EXPECT_EQ(refused.exit_status, 2);
  EXPECT_EQ(refused.out, "");
  const std::string start = "brevantis-design: " + file + ": ";
  EXPECT_EQ(refused.err.rfind(start + "the coupler cannot be made (min_diameter 0.0300 in, min_web 0.0200 in); "
                                      "nothing is written, --allow-unbuildable writes it marked NOT FOR MANUFACTURE\n",
                              0),
            0u)
      << refused.err;
  EXPECT_NE(refused.err.find(start + c.message + "\n"), std::string::npos) << refused.err;
  EXPECT_FALSE(fs::exists(work / "out"));

  const ProgramRun allowed = run_design_in(work, {file, "--out", "out", "--allow-unbuildable"});
  ASSERT_EQ(allowed.exit_status, 0) << allowed.err;
  EXPECT_NE(allowed.out.find("\nNOT FOR MANUFACTURE: the coupler cannot be made; its files are marked\n"),
            std::string::npos)
      << allowed.out;
  EXPECT_NE(allowed.out.find("\n  " + std::string(c.message) + "\n"), std::string::npos) << allowed.out;
  for (const char* f : {"wall.dxf", "wall.pdf", "holes.csv", "coupler.s4p"}) {
    EXPECT_TRUE(fs::exists(work / "out" / f)) << f;
  }
  const ProgramRun reader = read_dxf_with_ezdxf(work, "out/wall.dxf");
  if (reader.exit_status == 3) GTEST_SKIP() << reader.out;
  ASSERT_EQ(reader.exit_status, 0) << reader.out;
  const DxfReadBack rb = parse_dxf_read_back(reader.out);
  EXPECT_TRUE(std::any_of(rb.texts.begin(), rb.texts.end(),
                          [](const DxfText& t) { return t.text == "NOT_FOR_MANUFACTURE"; }));
  fs::remove_all(work.parent_path());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, Unbuildable,
    ::testing::Values(
        UnbuildableCase{"overlap", "coupling_db = 6\napertures = 3\nedge_distance = 0.2",
                        "holes 1 and 3, 2 and 4 (apertures 1 and 2) overlap along the guide by 0.0465 in: more "
                        "apertures give smaller holes, as do pairs instead of one row"},
        UnbuildableCase{"pair_overlap", "coupling_db = 10\napertures = 3\nedge_distance = 0.36",
                        "holes 1 and 2 (aperture 1) overlap across the guide's centre line by 0.2328 in: a smaller "
                        "edge distance, or one row instead of pairs"},
        UnbuildableCase{"break_out", "coupling_db = 10\napertures = 3\nholes = \"one\"\nedge_distance = 0.1",
                        "hole 1 (aperture 1) breaks into the side wall by 0.1233 in: a larger edge distance, or more "
                        "apertures for smaller holes"},
        UnbuildableCase{"thin_web", "coupling_db = 12\napertures = 5",
                        "holes 5 and 6 (aperture 3) leave 0.0102 in of metal to the side walls, less than min_web "
                        "0.0200 in: a larger edge distance, or more apertures for smaller holes"},
        UnbuildableCase{"below_minimum", "coupling_db = 50\napertures = 20",
                        "holes 1 and 2 (aperture 1) are 0.0254 in across, below min_diameter 0.0300 in: fewer "
                        "apertures give larger holes, as does one row instead of pairs"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The whole coupler's parts the shop cannot make, around the 20 dB WR-90
// example's holes (which it can): the same refusal, status 2 and nothing
// written, or with --allow-unbuildable every sheet marked.
struct PartsCase {
  const char* name;
  const char* mechanical;  // the [mechanical] section's keys
  const char* message;     // a line of the refusal, after "brevantis-design: NAME.toml: "
};

void PrintTo(const PartsCase& c, std::ostream* os) { *os << c.name; }

class UnbuildableParts : public ::testing::TestWithParam<PartsCase> {};

TEST_P(UnbuildableParts, StatusTwoNamesThePartsAndWritesNothing) {
  const PartsCase& c = GetParam();
  const fs::path work = fresh_folder(std::string("design-unbuildable-parts-") + c.name);
  const std::string file = std::string(c.name) + ".toml";
  write_bytes(work / file, read_bytes(fs::path(source_dir()) / "data" / "wr90-20db.toml") + "\n[mechanical]\n" + c.mechanical + "\n");

  const ProgramRun refused = run_design_in(work, {file, "--out", "out"});
  EXPECT_EQ(refused.exit_status, 2);
  EXPECT_EQ(refused.out, "");
  const std::string start = "brevantis-design: " + file + ": ";
  EXPECT_EQ(refused.err.rfind(start + "the coupler's parts cannot be made; nothing is written, --allow-unbuildable "
                                      "writes them marked NOT FOR MANUFACTURE\n",
                              0),
            0u)
      << refused.err;
  EXPECT_NE(refused.err.find(start + c.message + "\n"), std::string::npos) << refused.err;
  EXPECT_FALSE(fs::exists(work / "out"));

  const ProgramRun allowed = run_design_in(work, {file, "--out", "out", "--allow-unbuildable"});
  ASSERT_EQ(allowed.exit_status, 0) << allowed.err;
  EXPECT_NE(allowed.out.find("\nNOT FOR MANUFACTURE: the coupler's parts cannot be made; its files are marked\n"),
            std::string::npos)
      << allowed.out;
  EXPECT_NE(allowed.out.find("\n  " + std::string(c.message) + "\n"), std::string::npos) << allowed.out;
  for (const char* sheet : {"out/wall.dxf", "out/lower-body.dxf", "out/upper-body.dxf", "out/assembly.dxf"}) {
    const ProgramRun reader = read_dxf_with_ezdxf(work, sheet);
    if (reader.exit_status == 3) GTEST_SKIP() << reader.out;
    ASSERT_EQ(reader.exit_status, 0) << reader.out;
    const DxfReadBack rb = parse_dxf_read_back(reader.out);
    EXPECT_TRUE(std::any_of(rb.texts.begin(), rb.texts.end(),
                            [](const DxfText& t) { return t.text == "NOT_FOR_MANUFACTURE"; }))
        << sheet;
  }
  fs::remove_all(work.parent_path());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, UnbuildableParts,
    ::testing::Values(
        PartsCase{"flange_of_a_smaller_guide", "flange = \"UG-595/U\"",
                  "the bore, 0.9000 in x 0.4000 in, leaves less than min_web 0.0200 in of the UG-595/U flange, "
                  "0.8750 in x 0.8750 in, around it: a flange of this guide (WR-42 is the flange's)"},
        PartsCase{"bolts_at_the_bore", "flange = \"UG-599/U\"",
                  "the bolt holes of the UG-599/U flange of port 1 (input) leave 0.0070 in of metal to the bore, "
                  "less than min_web 0.0200 in: a flange of this guide (WR-28 is the flange's)"},
        PartsCase{"bend_on_the_holes", "lead_out = 0.5",
                  "the bend of port 3 (coupled) reaches the holes: lead_out must be at least 1.0125 in"},
        PartsCase{"flanges_on_a_short_body", "termination = \"flange\"\nlead_in = 0.3\nlead_out = 0.3",
                  "the UG-39/U flanges of port 3 (coupled) and port 4 (isolated) collide: a longer lead_in or "
                  "lead_out parts them"},
        PartsCase{"load_past_the_first_hole", "lead_in = 2\nload_length = 3",
                  "the load (3.0000 in) reaches past hole 1 by 1.3625 in: a longer lead_in, or a shorter "
                  "load_length"}),
    [](const auto& info) { return std::string(info.param.name); });

// The parts are checked around the holes each drawing set shows. A 3-hole
// coupler (edge distance 0.215 in, every hole buildable) with both auxiliary
// ports flanged on the top face, each lead 1.055 in: the synthesised holes
// span 1.1644 in, a body of 3.2744 in whose top flanges (1.625 in each)
// clear each other; the tuned holes, at the tuned spacing of 0.3829 in, span
// 1.1117 in, a body of 3.2217 in, less than the two flanges need. The tuned
// coupler's parts are refused, or marked on its own files alone; an aperture
// file of the tuned holes is refused as its own coupler. On the classical
// model, whose tuning takes a second: the parts are what this checks.
TEST(UnbuildableParts, ATunedCouplersPartsAreCheckedAroundItsOwnHoles) {
  const fs::path work = fresh_folder("design-unbuildable-parts-tuned");
  const std::string guide_and_parts =
      "[guide]\nstandard = \"WR-90\"\n[analysis]\nstep = 0.05\nmaterial = \"copper\"\nroughness = 63\nmodel = \"classical\"\n"
      "[mechanical]\ntermination = \"flange\"\nlead_in = 1.055\nlead_out = 1.055\n";
  write_bytes(work / "tuned.toml", "[coupler]\nlaw = \"chebyshev\"\ncoupling_db = 20.0\napertures = 3\nholes = \"one\"\n"
                                   "edge_distance = 0.215\n" + guide_and_parts +
                                   "[tune]\nobjective = \"directivity\"\nstep = 0.1\n");
  const std::string collide =
      "the UG-39/U flanges of port 3 (coupled) and port 4 (isolated) collide: a longer lead_in or lead_out parts them";

  const ProgramRun refused = run_design_in(work, {"tuned.toml", "--out", "out"});
  EXPECT_EQ(refused.exit_status, 2);
  EXPECT_EQ(refused.err,
            "brevantis-design: tuned.toml: the tuned coupler's parts cannot be made; nothing is written, "
            "--allow-unbuildable writes them marked NOT FOR MANUFACTURE\n"
            "brevantis-design: tuned.toml: " + collide + "\n");
  EXPECT_FALSE(fs::exists(work / "out"));

  const ProgramRun allowed = run_design_in(work, {"tuned.toml", "--out", "out", "--allow-unbuildable"});
  ASSERT_EQ(allowed.exit_status, 0) << allowed.err;
  EXPECT_NE(allowed.out.find("\nNOT FOR MANUFACTURE: the tuned coupler's parts cannot be made; its files are "
                             "marked\n  " + collide + "\n"),
            std::string::npos)
      << allowed.out;
  EXPECT_EQ(allowed.out.find("NOT FOR MANUFACTURE: the coupler"), std::string::npos) << allowed.out;
  EXPECT_EQ(allowed.out.find("NOT FOR MANUFACTURE: the synthesised"), std::string::npos) << allowed.out;
  const auto marked = [&](const std::string& sheet) {
    return read_bytes(work / "out" / sheet).find("NOT FOR MANUFACTURE") != std::string::npos;
  };
  for (const char* sheet : {"tuned-wall.dxf", "tuned-upper-body.dxf", "tuned-assembly.dxf"}) {
    EXPECT_TRUE(marked(sheet)) << sheet;
  }
  for (const char* sheet : {"wall.dxf", "upper-body.dxf", "assembly.dxf"}) EXPECT_FALSE(marked(sheet)) << sheet;

  write_bytes(work / "holes.dat", read_bytes(work / "out" / "tuned-holes.dat"));
  write_bytes(work / "given.toml", "[coupler]\naperture_file = \"holes.dat\"\nholes = \"one\"\n" + guide_and_parts);
  const ProgramRun given = run_design_in(work, {"given.toml", "--out", "given"});
  EXPECT_EQ(given.exit_status, 2);
  EXPECT_EQ(given.err.rfind("brevantis-design: given.toml: the coupler's parts cannot be made", 0), 0u) << given.err;
  EXPECT_NE(given.err.find("brevantis-design: given.toml: " + collide + "\n"), std::string::npos) << given.err;
  fs::remove_all(work.parent_path());
}
