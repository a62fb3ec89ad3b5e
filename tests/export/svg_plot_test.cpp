// The SVG plot is well-formed XML (read by the system Python's XML parser),
// 800 by 500, self-contained, names its four curves in a legend and draws
// one line per curve through every frequency, and names the coupler in its
// title even when the file name holds XML's special characters.

#include <gtest/gtest.h>

#include <string>

#include "export/export_run.hpp"
#include "support/test_paths.hpp"

namespace fs = std::filesystem;
using namespace brevantis::testing;

namespace {

// Prints the root's size, the title, every text and every polyline's id
// with its number of points, one per line; fails on malformed XML.
const char* kScript = R"(import sys
import xml.etree.ElementTree as ET

ns = "{http://www.w3.org/2000/svg}"
root = ET.parse(sys.argv[1]).getroot()
print("root %s %s %s" % (root.tag, root.get("width"), root.get("height")))
print("title " + root.find(ns + "title").text)
for t in root.iter(ns + "text"):
    print("text " + "".join(t.itertext()))
for p in root.iter(ns + "polyline"):
    print("curve %s %d" % (p.get("id"), len(p.get("points").split())))
)";

TEST(SvgPlot, WellFormedSelfContainedAndNamesItsCurves) {
  const fs::path work = fresh_folder("export-svg");
  const std::string input = "R&D <7> \"hole's\".dat";
  write_bytes(work / input, read_bytes(fs::path(source_dir()) / "data/HolesDEMO.DAT"));
  const ProgramRun exported = run_export_in(
      work, {input, "--width", "0.9", "--height", "0.4", "--wall", "0.05", "--pair", "1", "--svg", "plot.svg"});
  ASSERT_EQ(exported.exit_status, 0) << exported.err;
  const std::string svg = read_bytes(work / "plot.svg");

  const ProgramRun parsed = run_python_in(work, kScript, {"plot.svg"});
  ASSERT_EQ(parsed.exit_status, 0) << parsed.out;
  const std::string& out = parsed.out;
  EXPECT_NE(out.find("root {http://www.w3.org/2000/svg}svg 800 500\n"), std::string::npos) << out;
  EXPECT_NE(out.find("title " + input + ": one row of 7 apertures\n"), std::string::npos) << out;
  EXPECT_NE(out.find("text Frequency (GHz)\n"), std::string::npos) << out;
  for (const char* name : {"Coupling", "Isolation", "Directivity", "Return loss"}) {
    EXPECT_NE(out.find("text " + std::string(name) + "\n"), std::string::npos) << name;
  }
  for (const char* id : {"coupling", "isolation", "directivity", "return-loss"}) {
    EXPECT_NE(out.find("curve " + std::string(id) + " 401\n"), std::string::npos) << id << "\n" << out;
  }

  // Nothing to fetch or run: no scripts, links, external fonts or styles
  // (the SVG namespace is a name, not a link).
  std::string content = svg;
  const std::string svg_namespace = "xmlns=\"http://www.w3.org/2000/svg\"";
  ASSERT_NE(content.find(svg_namespace), std::string::npos);
  content.erase(content.find(svg_namespace), svg_namespace.size());
  for (const char* outside : {"<script", "href", "@import", "@font-face", "<image", "<foreignObject", "://"}) {
    EXPECT_EQ(content.find(outside), std::string::npos) << outside;
  }
  for (std::size_t at = svg.find("url("); at != std::string::npos; at = svg.find("url(", at + 1)) {
    EXPECT_EQ(svg.compare(at, 5, "url(#"), 0) << "a reference outside the file";
  }
  fs::remove_all(work.parent_path());
}

}  // namespace
