// The working drawing read back by independent readers. ezdxf reads the
// DXF file: every hole's circle and its X and Y ordinate DIMENSION entities
// agree with the hole table to 1e-4 in the drawing's unit, every hole has
// its number beside it, no two texts' boxes (as ezdxf measures them, the
// dimensions' own texts included) overlap and none touches a hole, and the
// title block names the design, the units and the material. poppler reads
// the PDF: one page of the paper the sheet states.

#include "drawing/sheet_layout.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "drawing/dxf_read_back.hpp"
#include "drawing/dxf_sheet.hpp"
#include "drawing/hole_table.hpp"
#include "drawing/pdf_sheet.hpp"

namespace fs = std::filesystem;

namespace brevantis {
namespace {

using testing::DxfCircle;
using testing::DxfOrdinate;
using testing::DxfReadBack;
using testing::DxfText;
using testing::HoleRow;
using testing::ProgramRun;

// n positions in WR-90 (0.9 x 0.4 inch, wall 0.05), spaced `spacing` inch,
// the diameters tapered from `smallest` to `largest` and back; pairs at
// 0.2016 inch from the side wall, or one row.
WallLayout positions(int n, double spacing, double smallest, double largest, bool pairs) {
  WallLayout w;
  w.a = 0.9;
  w.b = 0.4;
  w.t = 0.05;
  for (int32_t i = 0; i < n; ++i) {
    const double taper = n == 1 ? 1.0 : 1.0 - std::fabs(2.0 * i / (n - 1) - 1.0);
    const double d = smallest + (largest - smallest) * taper;
    w.holes.push_back({i + 1, d, spacing * i, 0.2016, 0.01});
    if (pairs) w.holes.push_back({i + 1, d, spacing * i, 0.9 - 0.2016, 0.01});
  }
  w.length = spacing * (n - 1) + (w.holes.front().diameter + w.holes.back().diameter) / 2.0;
  return w;
}

struct SheetCase {
  const char* name;
  WallLayout layout;
  LengthUnit unit;
  bool not_for_manufacture;
  int insunits;
};

void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.name; }

const std::vector<SheetCase>& sheet_cases() {
  static const std::vector<SheetCase> cases{
      {"SevenPairsInches", positions(7, 0.4059, 0.1591, 0.2919, true), LengthUnit::inch, false, 1},
      {"FiveInOneRowMm", positions(5, 0.5, 0.2, 0.35, false), LengthUnit::mm, false, 4},
      {"CrowdedPairsInches", positions(24, 0.5046, 0.1237, 0.3522, true), LengthUnit::inch, false, 1},
      {"OnePairNotForManufacture", positions(1, 0.4, 0.3, 0.3, true), LengthUnit::mm, true, 4},
      {"FiftyInALongGuideMm", positions(50, 1.1, 0.3, 0.6, false), LengthUnit::mm, false, 4},
  };
  return cases;
}

SheetInfo info_of(const SheetCase& c) {
  SheetInfo info{std::string("sheet-") + c.name, "20 dB Chebyshev coupler", "2024-03-07", "ALUMINUM",
                 "Ra 125 MICROINCH", c.not_for_manufacture};
  info.part_number = "PN-7";
  info.revision = "B";
  info.drawn = "AB";
  info.checked = "CD";
  return info;
}

bool overlap(const DxfText& a, const DxfText& b) {
  return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

bool touches(const DxfText& t, const DxfCircle& c) {
  const double nx = std::clamp(c.x, t.left, t.right), ny = std::clamp(c.y, t.bottom, t.top);
  return std::hypot(nx - c.x, ny - c.y) <= c.r;
}

double distance(const DxfText& t, const DxfCircle& c) {
  const double nx = std::clamp(c.x, t.left, t.right), ny = std::clamp(c.y, t.bottom, t.top);
  return std::hypot(nx - c.x, ny - c.y) - c.r;
}

bool has_text(const DxfReadBack& rb, const std::string& text) {
  return std::any_of(rb.texts.begin(), rb.texts.end(), [&](const DxfText& t) { return t.text == text; });
}

class WallSheet : public ::testing::TestWithParam<SheetCase> {};

TEST_P(WallSheet, EzdxfFindsEveryHoleDimensionedNumberedAndNoTextOverlapping) {
  const SheetCase& c = GetParam();
  const fs::path work = testing::fresh_folder(std::string("drawing-dxf-") + c.name);
  const WallPart part = wall_part(c.layout, c.unit, ShopTolerances{});
  const Sheet sheet = wall_sheet(part, info_of(c));
  ASSERT_EQ(write_sheet_dxf((work / "wall.dxf").string(), sheet, c.unit), "");

  const ProgramRun reader = testing::read_dxf_with_ezdxf(work, "wall.dxf");
  if (reader.exit_status == 3) GTEST_SKIP() << reader.out;
  ASSERT_EQ(reader.exit_status, 0) << reader.out;
  const DxfReadBack rb = testing::parse_dxf_read_back(reader.out);
  EXPECT_EQ(rb.insunits, c.insunits);
  EXPECT_EQ(rb.measurement, c.unit == LengthUnit::mm ? 1 : 0);
  EXPECT_TRUE(rb.others.empty()) << rb.others.front();

  // Every hole: its circle, and an X and a Y ordinate from the datums at 0, 0.
  const std::vector<HoleRow> table = testing::hole_table_rows(hole_table_csv(part));
  ASSERT_EQ(rb.circles.size(), table.size());
  for (const DxfOrdinate& d : rb.ordinates) {
    EXPECT_EQ(d.origin_x, 0.0);
    EXPECT_EQ(d.origin_y, 0.0);
  }
  for (std::size_t i = 0; i < table.size(); ++i) {
    const HoleRow& row = table[i];
    EXPECT_EQ(rb.circles[i].layer, "HOLES");
    EXPECT_NEAR(rb.circles[i].x, row.x, 1e-4) << "hole " << row.number;
    EXPECT_NEAR(rb.circles[i].y, row.y, 1e-4) << "hole " << row.number;
    EXPECT_NEAR(2 * rb.circles[i].r, row.diameter, 1e-4) << "hole " << row.number;
    const auto dimensioned = [&](bool along_x, double want) {
      return std::any_of(rb.ordinates.begin(), rb.ordinates.end(), [&](const DxfOrdinate& d) {
        const double feature = along_x ? d.feature_x : d.feature_y;
        return d.along_x == along_x && std::fabs(d.measured - want) < 1e-4 && std::fabs(feature - want) < 1e-4;
      });
    };
    EXPECT_TRUE(dimensioned(true, row.x)) << "hole " << row.number << " has no X ordinate";
    EXPECT_TRUE(dimensioned(false, row.y)) << "hole " << row.number << " has no Y ordinate";
  }

  // Every number once; a number on the plate is nearer its own hole than any other.
  std::set<std::string> numbers;
  for (const DxfText& t : rb.texts) {
    if (t.layer != "NUMBERS") continue;
    EXPECT_TRUE(numbers.insert(t.text).second) << "number " << t.text << " twice";
    if (t.bottom < 0) continue;  // below the plate, with a leader
    const auto nearest = std::min_element(rb.circles.begin(), rb.circles.end(), [&](const auto& a, const auto& b) {
      return distance(t, a) < distance(t, b);
    });
    EXPECT_EQ(table[static_cast<std::size_t>(nearest - rb.circles.begin())].number, std::stoi(t.text));
  }
  EXPECT_EQ(numbers.size(), table.size());

  for (std::size_t i = 0; i < rb.texts.size(); ++i) {
    for (std::size_t j = i + 1; j < rb.texts.size(); ++j) {
      EXPECT_FALSE(overlap(rb.texts[i], rb.texts[j])) << rb.texts[i].text << " overlaps " << rb.texts[j].text;
    }
    for (const DxfCircle& h : rb.circles) {
      EXPECT_FALSE(touches(rb.texts[i], h)) << rb.texts[i].text << " touches a hole";
    }
  }

  EXPECT_TRUE(has_text(rb, std::string("sheet-") + c.name));
  EXPECT_TRUE(has_text(rb, c.unit == LengthUnit::mm ? "MILLIMETRES" : "INCHES"));
  EXPECT_TRUE(has_text(rb, "MATERIAL_ALUMINUM"));
  EXPECT_TRUE(has_text(rb, "FINISH_Ra_125_MICROINCH"));
  EXPECT_TRUE(has_text(rb, "SCALE_" + sheet.scale));
  // What a quote asks of the title block, in the drawing's own unit and convention.
  EXPECT_TRUE(has_text(rb, "PART_NO_PN-7"));
  EXPECT_TRUE(has_text(rb, "REV_B"));
  EXPECT_TRUE(has_text(rb, "DRAWN_AB"));
  EXPECT_TRUE(has_text(rb, "CHECKED_CD"));
  EXPECT_TRUE(has_text(rb, c.unit == LengthUnit::mm ? "GENERAL_TOLERANCES_ISO_2768-mK"
                                                    : "GENERAL_TOLERANCES_\u00b10.005,_ANGLES_\u00b10.5\u00b0"));
  EXPECT_TRUE(has_text(rb, c.unit == LengthUnit::mm ? "1ST_ANGLE" : "3RD_ANGLE"));
  EXPECT_EQ(has_text(rb, "NOT_FOR_MANUFACTURE"), c.not_for_manufacture);
}

TEST_P(WallSheet, PdfIsOnePageOfTheStatedPaper) {
  const SheetCase& c = GetParam();
  if (!pdf_sheets_available()) GTEST_SKIP() << "this build has no cairo";
  const fs::path work = testing::fresh_folder(std::string("drawing-pdf-") + c.name);
  const Sheet sheet = wall_sheet(wall_part(c.layout, c.unit, ShopTolerances{}), info_of(c));
  std::string pdf;
  ASSERT_EQ(sheet_pdf(sheet, "title", "2024-03-07T09:05:07", pdf), "");
  testing::write_bytes(work / "wall.pdf", pdf);

  const ProgramRun info = testing::run_command_in(work, "pdfinfo", {"wall.pdf"});
  if (info.exit_status == 127) GTEST_SKIP() << "poppler-utils are not installed";
  ASSERT_EQ(info.exit_status, 0) << info.err;
  EXPECT_NE(info.out.find("Pages:           1\n"), std::string::npos) << info.out;
  const std::string size = sheet.paper == "A4" ? "841.89 x 595.276 pts (A4)" : "1190.55 x 841.89 pts (A3)";
  EXPECT_NE(info.out.find("Page size:       " + size), std::string::npos) << info.out;
  const ProgramRun render = testing::run_command_in(work, "pdftoppm", {"-r", "20", "-png", "wall.pdf", "page"});
  EXPECT_EQ(render.exit_status, 0) << render.err;
  EXPECT_TRUE(fs::exists(work / "page-1.png"));
  EXPECT_FALSE(fs::exists(work / "page-2.png"));
}

INSTANTIATE_TEST_SUITE_P(Layouts, WallSheet, ::testing::ValuesIn(sheet_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// From three holes to fifty apertures of a long guide: every line, hole and
// text stands inside the sheet's border, on A4 or A3, at a standard scale.
TEST(WallSheet, EverythingStandsInsideTheBorder) {
  const std::vector<std::string> scales{"50:1", "20:1", "10:1", "5:1", "2:1", "1:1",
                                        "1:2",  "1:5",  "1:10", "1:20", "1:50"};
  for (const SheetCase& c : sheet_cases()) {
    const Sheet s = wall_sheet(wall_part(c.layout, c.unit, {}), info_of(c));
    const double border = 10 / s.mm_per_unit;
    const Box inside{s.corner.x + border, s.corner.y + border, s.corner.x + s.paper_width / s.mm_per_unit - border,
                     s.corner.y + s.paper_height / s.mm_per_unit - border};
    EXPECT_TRUE(s.paper == "A4" || s.paper == "A3") << c.name;
    EXPECT_NE(std::find(scales.begin(), scales.end(), s.scale), scales.end()) << c.name;
    for (const Text& t : s.texts) EXPECT_TRUE(text_box(t).inside(inside)) << c.name << ": " << t.text;
    for (const Dimension& d : s.dimensions) EXPECT_TRUE(text_box(d.text).inside(inside)) << c.name << ": " << d.text.text;
    for (const Circle& h : s.circles) {
      EXPECT_TRUE((Box{h.centre.x - h.radius, h.centre.y - h.radius, h.centre.x + h.radius, h.centre.y + h.radius})
                      .inside(inside))
          << c.name;
    }
  }
}

TEST(WallSheet, FaultsNameThePathAndLeaveNoFile) {
  const fs::path work = testing::fresh_folder("drawing-dxf-faults");
  const Sheet sheet = wall_sheet(wall_part(positions(3, 0.4, 0.2, 0.25, true), LengthUnit::inch, {}), {});
  const std::string missing_folder = (work / "no-such-folder" / "wall.dxf").string();
  EXPECT_EQ(write_sheet_dxf(missing_folder, sheet, LengthUnit::inch),
            "cannot write " + missing_folder + ": No such file or directory");
  Sheet broken = sheet;
  broken.circles[1].radius = std::nan("");
  const std::string path = (work / "wall.dxf").string();
  EXPECT_EQ(write_sheet_dxf(path, broken, LengthUnit::mm),
            "cannot write " + path + ": a size or place on the drawing is not a finite number");
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace brevantis
