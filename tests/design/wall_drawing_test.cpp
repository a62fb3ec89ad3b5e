// The wall drawing read back by an independent DXF reader: ezdxf, for the
// system Python (installed by scripts/install-deps.sh --touchstone). Its
// circles must be the hole table's holes, centres and radii to 1e-4 in the
// drawing's unit; the layers, the unit header, the outline around every
// hole and a diameter text beside each hole must be there.

#include "design/wall_drawing.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "design/hole_table.hpp"
#include "support/program_run.hpp"

namespace fs = std::filesystem;

namespace brevantis {
namespace {

using testing::fresh_folder;
using testing::ProgramRun;
using testing::run_python_in;

const char* kReader = R"(import sys

try:
    import ezdxf
except ImportError as e:
    print("MISSING: /usr/bin/python3 cannot import ezdxf (%s); install it with scripts/install-deps.sh --touchstone" % e)
    sys.exit(3)

doc = ezdxf.readfile(sys.argv[1])
print("INSUNITS", doc.header.get("$INSUNITS", -1))
print("MEASUREMENT", doc.header.get("$MEASUREMENT", -1))
for layer in doc.layers:
    print("LAYER", layer.dxf.name)
for e in doc.modelspace():
    kind = e.dxftype()
    if kind == "CIRCLE":
        c = e.dxf.center
        print("CIRCLE", e.dxf.layer, repr(c.x), repr(c.y), repr(e.dxf.radius))
    elif kind == "LWPOLYLINE":
        points = " ".join("%r %r" % (p[0], p[1]) for p in e.get_points("xy"))
        print("OUTLINE", e.dxf.layer, int(e.closed), points)
    elif kind == "TEXT":
        p = e.dxf.align_point if e.dxf.hasattr("align_point") else e.dxf.insert
        print("TEXT", e.dxf.layer, repr(p.x), repr(p.y), repr(e.dxf.rotation), e.plain_text().replace(" ", "_"))
    else:
        print("OTHER", kind)
)";

struct Circle {
  std::string layer;
  double x = 0, y = 0, r = 0;
};
struct Text {
  std::string layer;
  double x = 0, y = 0, rotation = 0;
  std::string text;
};
struct ReadBack {
  int insunits = -1, measurement = -1;
  std::vector<std::string> layers, others;
  std::vector<Circle> circles;
  std::vector<Text> texts;
  std::string outline_layer;
  bool outline_closed = false;
  std::vector<std::pair<double, double>> outline;
};

ReadBack parse(const std::string& out) {
  ReadBack rb;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    std::istringstream f(line);
    std::string kind;
    f >> kind;
    if (kind == "INSUNITS") f >> rb.insunits;
    if (kind == "MEASUREMENT") f >> rb.measurement;
    if (kind == "LAYER") rb.layers.emplace_back(), f >> rb.layers.back();
    if (kind == "OTHER") rb.others.emplace_back(), f >> rb.others.back();
    if (kind == "CIRCLE") {
      Circle c;
      f >> c.layer >> c.x >> c.y >> c.r;
      rb.circles.push_back(c);
    }
    if (kind == "TEXT") {
      Text t;
      f >> t.layer >> t.x >> t.y >> t.rotation >> t.text;
      rb.texts.push_back(t);
    }
    if (kind == "OUTLINE") {
      int closed = 0;
      f >> rb.outline_layer >> closed;
      rb.outline_closed = closed == 1;
      for (double x, y; f >> x >> y;) rb.outline.emplace_back(x, y);
    }
  }
  return rb;
}

// The hole table's diameter, position and side-wall columns of each row.
struct TableHole {
  double diameter = 0, along = 0, from_wall = 0;
};

std::vector<TableHole> table_holes(const std::string& csv) {
  std::vector<TableHole> holes;
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::istringstream fields(line);
    for (std::string s; std::getline(fields, s, ',');) f.push_back(s);
    holes.push_back({std::stod(f.at(2)), std::stod(f.at(3)), std::stod(f.at(4))});
  }
  return holes;
}

// Five positions in WR-90 (a = 0.9 inch), spaced 0.2705 inch, with the
// diameters of a tapered design; pairs at 0.2016 and 0.6984 inch from the
// side wall, or one row.
WallLayout five_positions(bool pairs) {
  WallLayout w;
  w.a = 0.9;
  const double dia[] = {0.1012, 0.1433, 0.1589, 0.1433, 0.1012};
  for (int32_t i = 0; i < 5; ++i) {
    const double z = 0.2705 * i;
    w.holes.push_back({i + 1, dia[i], z, 0.2016, 0.004 * (i + 1)});
    if (pairs) w.holes.push_back({i + 1, dia[i], z, 0.9 - 0.2016, 0.004 * (i + 1)});
  }
  w.length = 4 * 0.2705 + (dia[0] + dia[4]) / 2.0;
  return w;
}

struct DrawingCase {
  const char* name;
  bool pairs;
  LengthUnit unit;
  int insunits, measurement;
  const char* diameter_text;  // of the first hole
};

void PrintTo(const DrawingCase& c, std::ostream* os) { *os << c.name; }

class WallDrawing : public ::testing::TestWithParam<DrawingCase> {};

TEST_P(WallDrawing, EzdxfReadsTheHoleTablesHolesLayersAndUnits) {
  const DrawingCase& c = GetParam();
  const fs::path work = fresh_folder(std::string("design-dxf-") + c.name);
  const WallLayout w = five_positions(c.pairs);
  ASSERT_EQ(write_wall_dxf((work / "wall.dxf").string(), w, c.unit, "WR-90 20 dB coupler"), "");

  const ProgramRun reader = run_python_in(work, kReader, {"wall.dxf"});
  if (reader.exit_status == 3) GTEST_SKIP() << reader.out;
  ASSERT_EQ(reader.exit_status, 0) << reader.out;
  const ReadBack rb = parse(reader.out);

  EXPECT_EQ(rb.insunits, c.insunits);
  EXPECT_EQ(rb.measurement, c.measurement);
  for (const char* layer : {"OUTLINE", "HOLES", "TEXT"}) {
    EXPECT_NE(std::find(rb.layers.begin(), rb.layers.end(), layer), rb.layers.end()) << layer;
  }
  EXPECT_TRUE(rb.others.empty()) << rb.others.front();

  const std::vector<TableHole> table = table_holes(hole_table_csv(w, c.unit));
  ASSERT_EQ(rb.circles.size(), table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(rb.circles[i].layer, "HOLES");
    EXPECT_NEAR(rb.circles[i].x, table[i].along, 1e-4) << "hole " << i + 1;
    EXPECT_NEAR(rb.circles[i].y, table[i].from_wall, 1e-4) << "hole " << i + 1;
    EXPECT_NEAR(2.0 * rb.circles[i].r, table[i].diameter, 1e-4) << "hole " << i + 1;
  }

  // The outline: the guide's inside width, over the coupler's length plus a
  // margin at each end, around every hole.
  const double scale = c.unit == LengthUnit::mm ? 25.4 : 1.0;
  EXPECT_EQ(rb.outline_layer, "OUTLINE");
  EXPECT_TRUE(rb.outline_closed);
  ASSERT_EQ(rb.outline.size(), 4u);
  double left = 1e9, right = -1e9, low = 1e9, high = -1e9;
  for (const auto& [x, y] : rb.outline) {
    left = std::min(left, x), right = std::max(right, x), low = std::min(low, y), high = std::max(high, y);
  }
  EXPECT_NEAR(low, 0.0, 1e-9);
  EXPECT_NEAR(high, 0.9 * scale, 1e-9);
  EXPECT_GT(right - left, w.length * scale);
  for (const Circle& h : rb.circles) {
    EXPECT_GT(h.x - h.r, left);
    EXPECT_LT(h.x + h.r, right);
  }

  // A diameter text across the guide beside each hole, on the TEXT layer.
  std::vector<Text> diameters;
  for (const Text& t : rb.texts) {
    EXPECT_EQ(t.layer, "TEXT");
    if (t.text.rfind("\u00d8", 0) == 0) diameters.push_back(t);
  }
  ASSERT_EQ(diameters.size(), rb.circles.size());
  EXPECT_EQ(diameters[0].text, c.diameter_text);
  for (std::size_t i = 0; i < diameters.size(); ++i) {
    const Circle& hole = rb.circles[i];
    EXPECT_LT(std::fabs(diameters[i].x - hole.x), hole.r) << "hole " << i + 1;
    EXPECT_GT(std::fabs(diameters[i].y - hole.y), hole.r) << "hole " << i + 1;
    EXPECT_LT(std::fabs(diameters[i].y - hole.y), 1.5 * hole.r) << "hole " << i + 1;
    EXPECT_NEAR(diameters[i].rotation, 90.0, 1e-9);
    EXPECT_NEAR(std::stod(diameters[i].text.substr(2)), table[i].diameter, 1e-3 * scale);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Units, WallDrawing,
    ::testing::Values(DrawingCase{"PairsInches", true, LengthUnit::inch, 1, 0, "\u00d80.1012"},
                      DrawingCase{"PairsMm", true, LengthUnit::mm, 4, 1, "\u00d82.570"},
                      DrawingCase{"OneRowInches", false, LengthUnit::inch, 1, 0, "\u00d80.1012"},
                      DrawingCase{"OneRowMm", false, LengthUnit::mm, 4, 1, "\u00d82.570"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WallDrawing, FaultsNameThePathAndLeaveNoFile) {
  const fs::path work = fresh_folder("design-dxf-faults");
  const std::string missing_folder = (work / "no-such-folder" / "wall.dxf").string();
  EXPECT_EQ(write_wall_dxf(missing_folder, five_positions(true), LengthUnit::inch, ""),
            "cannot write " + missing_folder + ": No such file or directory");

  WallLayout broken = five_positions(true);
  broken.holes[3].diameter = std::nan("");
  const std::string path = (work / "wall.dxf").string();
  EXPECT_EQ(write_wall_dxf(path, broken, LengthUnit::mm, ""),
            "cannot write " + path + ": a hole's size or place is not a finite number");
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace brevantis
