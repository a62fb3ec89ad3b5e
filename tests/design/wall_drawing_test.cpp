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
#include <string>
#include <vector>

#include "design/dxf_read_back.hpp"
#include "design/hole_table.hpp"

namespace fs = std::filesystem;

namespace brevantis {
namespace {

using testing::fresh_folder;
using testing::ProgramRun;
using testing::DxfCircle;
using testing::DxfReadBack;
using testing::DxfText;
using testing::HoleRow;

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

  const ProgramRun reader = testing::read_dxf_with_ezdxf(work, "wall.dxf");
  if (reader.exit_status == 3) GTEST_SKIP() << reader.out;
  ASSERT_EQ(reader.exit_status, 0) << reader.out;
  const DxfReadBack rb = testing::parse_dxf_read_back(reader.out);

  EXPECT_EQ(rb.insunits, c.insunits);
  EXPECT_EQ(rb.measurement, c.measurement);
  for (const char* layer : {"OUTLINE", "HOLES", "TEXT"}) {
    EXPECT_NE(std::find(rb.layers.begin(), rb.layers.end(), layer), rb.layers.end()) << layer;
  }
  EXPECT_TRUE(rb.others.empty()) << rb.others.front();

  const std::vector<HoleRow> table = testing::hole_table_rows(hole_table_csv(w, c.unit));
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
  for (const DxfCircle& h : rb.circles) {
    EXPECT_GT(h.x - h.r, left);
    EXPECT_LT(h.x + h.r, right);
  }

  // A diameter text across the guide beside each hole, on the TEXT layer.
  std::vector<DxfText> diameters;
  for (const DxfText& t : rb.texts) {
    EXPECT_EQ(t.layer, "TEXT");
    if (t.text.rfind("\u00d8", 0) == 0) diameters.push_back(t);
  }
  ASSERT_EQ(diameters.size(), rb.circles.size());
  EXPECT_EQ(diameters[0].text, c.diameter_text);
  for (std::size_t i = 0; i < diameters.size(); ++i) {
    const DxfCircle& hole = rb.circles[i];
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
