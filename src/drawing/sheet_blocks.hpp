#pragma once
// The blocks of a sheet around the view, laid out in paper millimetres: the
// border, the title block, the notes and the hole table.

#include <vector>

#include "drawing/paper_frame.hpp"
#include "drawing/sheet_layout.hpp"

namespace brevantis {

inline constexpr double kBorderMm = 10;
inline constexpr double kTitleBlockWidthMm = 130, kTitleBlockHeightMm = 56;
inline constexpr double kTableColumnsMm = 68;  // one block of the hole table
inline constexpr double kTableRowMm = 5;

// The hole table in blocks side by side, mm of paper.
struct TablePlan {
  int rows = 1;    // in each block, under its header
  int blocks = 1;
  double width = 0, height = 0;
};
// Beside the view, as tall as the paper allows above the title block.
TablePlan table_beside(const WallPart& part, double paper_height_mm);
// Under the view, as wide as the paper, above the notes and title block.
TablePlan table_below(const WallPart& part, double paper_width_mm);

void add_border(Sheet& s, const PaperFrame& f);
// The hole table, its top right corner at (right, top) in paper mm.
void add_hole_table(Sheet& s, const PaperFrame& f, const WallPart& part, const TablePlan& plan, double right_mm,
                    double top_mm);
// The title block: name, description, part number and revision, the
// projection symbol, drawn, checked and date, material and finish, the
// general tolerance, the plate's thickness, the units, the scale and sheet.
void add_title_block(Sheet& s, const PaperFrame& f, LengthUnit unit, const SheetInfo& info);

// The general tolerance of the dimensions without one: ISO 2768 medium for
// a drawing in millimetres, +-0.005 in and +-0.5 degree in inches.
std::string general_tolerance(LengthUnit unit);
// The notes, in the box from (left, bottom) to (right, top), paper mm.
void add_notes(Sheet& s, const PaperFrame& f, const std::vector<std::string>& notes, const Box& box_mm);

}  // namespace brevantis
