#include "drawing/sheet_blocks.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

#include "text/number_text.hpp"

namespace brevantis {

namespace {

constexpr double kCellPadMm = 1.5;
constexpr double kTableTopGapMm = 5;  // between the border and the table
constexpr double kTitleGapMm = 5;     // between the table and the title block

void box_lines(Sheet& s, const PaperFrame& f, double x0, double y0, double x1, double y1, Layer layer) {
  const Point a = f.at(x0, y0), b = f.at(x1, y0), c = f.at(x1, y1), d = f.at(x0, y1);
  s.lines.push_back({a, b, layer});
  s.lines.push_back({b, c, layer});
  s.lines.push_back({c, d, layer});
  s.lines.push_back({d, a, layer});
}

void line(Sheet& s, const PaperFrame& f, double x0, double y0, double x1, double y1, Layer layer = Layer::frame) {
  s.lines.push_back({f.at(x0, y0), f.at(x1, y1), layer});
}

// A text in a cell from x0 to x1 at the middle height y, made smaller when
// it would not fit.
void cell_text(Sheet& s, const PaperFrame& f, double x0, double x1, double y, const std::string& text, double mm,
               Align align = Align::left, Layer layer = Layer::text) {
  const double room = x1 - x0 - 2 * kCellPadMm;
  const double width = text_width(text);
  if (width * mm > room) mm = room / width;
  const double x = align == Align::left ? x0 + kCellPadMm : align == Align::centre ? (x0 + x1) / 2 : x1 - kCellPadMm;
  s.texts.push_back({f.at(x, y), f.units(mm), false, align, text, layer});
}

struct TableColumns {
  std::vector<double> widths;  // mm
  double total = 0;
};

std::vector<std::string> table_row(const WallPart& part, const PartHole& h) {
  return {std::to_string(h.number), length_text(part, h.x), length_text(part, h.y), length_text(part, h.diameter),
          length_text(part, part.diameter_tolerance)};
}

const std::vector<std::string> kTableHeader{"HOLE", "X", "Y", "\u00d8", "\u00b1"};

TableColumns table_columns(const WallPart& part) {
  TableColumns c;
  c.widths.assign(kTableHeader.size(), 0.0);
  auto widen = [&](const std::vector<std::string>& row) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      c.widths[i] = std::max(c.widths[i], text_width(row[i]) * kTextMm + 2 * kCellPadMm);
    }
  };
  widen(kTableHeader);
  for (const PartHole& h : part.holes) widen(table_row(part, h));
  for (const double w : c.widths) c.total += w;
  return c;
}

// Notes split into lines no wider than `width` mm at a text height.
std::vector<std::string> wrapped(const std::string& note, double width_mm, double mm) {
  std::vector<std::string> lines;
  std::istringstream words(note);
  std::string current;
  for (std::string w; words >> w;) {
    const std::string longer = current.empty() ? w : current + " " + w;
    if (!current.empty() && text_width(longer) * mm > width_mm) {
      lines.push_back(current);
      current = "   " + w;  // a note's later lines stand in from its number
    } else {
      current = longer;
    }
  }
  if (!current.empty()) lines.push_back(current);
  return lines;
}

// A scale bar's length in drawing units: 1, 2 or 5 times a power of ten, as
// long as fits in `longest_mm` of paper.
double bar_length(double mm_per_unit, double longest_mm) {
  double best = 0;
  for (int p = -3; p <= 4; ++p) {
    for (const double m : {1.0, 2.0, 5.0}) {
      const double v = m * std::pow(10.0, p);
      if (v * mm_per_unit <= longest_mm) best = std::max(best, v);
    }
  }
  return best;
}

std::string unit_words(LengthUnit u) { return u == LengthUnit::mm ? "MILLIMETRES" : "INCHES"; }

// The projection symbol, a truncated cone seen from the side and from its
// end, in the cell (paper mm): first angle (ISO, millimetre drawings) puts
// the end view right of the side view, third angle (inch drawings) left of
// it. The circles are drawn as short lines, so that the only circles of a
// sheet are its part's holes.
void add_projection_symbol(Sheet& s, const PaperFrame& f, LengthUnit unit, const Box& cell) {
  const bool first = unit == LengthUnit::mm;
  const double h = (cell.top - cell.bottom) * 0.7, cy = (cell.top + cell.bottom) / 2;
  const double cone_x = cell.left + kCellPadMm + (first ? 0.0 : h + 2.0), end_x = first ? cone_x + 1.4 * h + 2.0 + h / 2 : cell.left + kCellPadMm + h / 2;
  // The side view: the cone's large end (height h) on the left, its small end (h/2) on the right.
  const double w = 1.4 * h;
  line(s, f, cone_x, cy - h / 2, cone_x, cy + h / 2);
  line(s, f, cone_x + w, cy - h / 4, cone_x + w, cy + h / 4);
  line(s, f, cone_x, cy - h / 2, cone_x + w, cy - h / 4);
  line(s, f, cone_x, cy + h / 2, cone_x + w, cy + h / 4);
  constexpr int kSides = 36;
  for (const double radius : {h / 2, h / 4}) {
    for (int i = 0; i < kSides; ++i) {
      const double a0 = 2 * std::numbers::pi * i / kSides, a1 = 2 * std::numbers::pi * (i + 1) / kSides;
      line(s, f, end_x + radius * std::cos(a0), cy + radius * std::sin(a0), end_x + radius * std::cos(a1),
           cy + radius * std::sin(a1));
    }
  }
  const double text_at = std::max(cone_x + w, end_x + h / 2) + 2.0;
  cell_text(s, f, text_at - kCellPadMm, cell.right, cy, first ? "1ST ANGLE" : "3RD ANGLE", kTextMm);
}

}  // namespace

TablePlan table_beside(const WallPart& part, double paper_height_mm) {
  const double room = paper_height_mm - 2 * kBorderMm - kTableTopGapMm - kTitleBlockHeightMm - kTitleGapMm;
  TablePlan t;
  const int holes = std::max(1, static_cast<int>(part.holes.size()));
  t.rows = std::max(1, static_cast<int>(room / kTableRowMm) - 1);
  t.blocks = (holes + t.rows - 1) / t.rows;
  t.rows = (holes + t.blocks - 1) / t.blocks;
  t.width = t.blocks * table_columns(part).total;
  t.height = (t.rows + 1) * kTableRowMm;
  return t;
}

TablePlan table_below(const WallPart& part, double paper_width_mm) {
  const double block = table_columns(part).total;
  TablePlan t;
  const int holes = std::max(1, static_cast<int>(part.holes.size()));
  t.blocks = std::clamp(static_cast<int>((paper_width_mm - 2 * kBorderMm - 2 * kTableTopGapMm) / block), 1, holes);
  t.rows = (holes + t.blocks - 1) / t.blocks;
  t.blocks = (holes + t.rows - 1) / t.rows;
  t.width = t.blocks * block;
  t.height = (t.rows + 1) * kTableRowMm;
  return t;
}

void add_border(Sheet& s, const PaperFrame& f) {
  box_lines(s, f, kBorderMm, kBorderMm, s.paper_width - kBorderMm, s.paper_height - kBorderMm, Layer::frame);
}

void add_hole_table(Sheet& s, const PaperFrame& f, const WallPart& part, const TablePlan& plan, double right_mm,
                    double top_mm) {
  const TableColumns cols = table_columns(part);
  const int rows = plan.rows;
  const int blocks = plan.blocks;
  for (int b = 0; b < blocks; ++b) {
    const double x0 = right_mm - (blocks - b) * cols.total;
    const std::size_t first = static_cast<std::size_t>(b * rows);
    const std::size_t count = std::min(part.holes.size() - std::min(part.holes.size(), first),
                                       static_cast<std::size_t>(rows));
    const double bottom = top_mm - (static_cast<double>(count) + 1) * kTableRowMm;
    box_lines(s, f, x0, bottom, x0 + cols.total, top_mm, Layer::frame);
    double x = x0;
    for (std::size_t c = 0; c < cols.widths.size(); ++c) {
      if (c > 0) line(s, f, x, bottom, x, top_mm);
      cell_text(s, f, x, x + cols.widths[c], top_mm - kTableRowMm / 2, kTableHeader[c], kTextMm, Align::centre);
      x += cols.widths[c];
    }
    line(s, f, x0, top_mm - kTableRowMm, x0 + cols.total, top_mm - kTableRowMm);
    for (std::size_t r = 0; r < count; ++r) {
      const std::vector<std::string> cells = table_row(part, part.holes[first + r]);
      const double y = top_mm - (static_cast<double>(r) + 1.5) * kTableRowMm;
      x = x0;
      for (std::size_t c = 0; c < cells.size(); ++c) {
        cell_text(s, f, x, x + cols.widths[c], y, cells[c], kTextMm, c == 0 ? Align::centre : Align::right);
        x += cols.widths[c];
      }
    }
  }
}

std::string general_tolerance(LengthUnit unit) {
  return unit == LengthUnit::mm ? "GENERAL TOLERANCES ISO 2768-mK" : "GENERAL TOLERANCES \u00b10.005, ANGLES \u00b10.5\u00b0";
}

void add_title_block(Sheet& s, const PaperFrame& f, LengthUnit unit, const SheetInfo& info) {
  constexpr int kRows = 7;
  const double x1 = s.paper_width - kBorderMm, x0 = x1 - kTitleBlockWidthMm;
  const double y0 = kBorderMm, row = kTitleBlockHeightMm / kRows;
  box_lines(s, f, x0, y0, x1, y0 + kTitleBlockHeightMm, Layer::frame);
  for (int r = 1; r < kRows; ++r) line(s, f, x0, y0 + r * row, x1, y0 + r * row);
  const auto middle = [&](int r) { return y0 + (r + 0.5) * row; };  // r = 0 the bottom row
  const auto at = [&](double share) { return x0 + share * kTitleBlockWidthMm; };
  const auto split = [&](int r, double share) { line(s, f, at(share), y0 + r * row, at(share), y0 + (r + 1) * row); };

  cell_text(s, f, x0, x1, middle(6), info.name, kTitleMm);
  cell_text(s, f, x0, x1, middle(5), info.not_for_manufacture ? std::string(kNotForManufacture) : info.description,
            info.not_for_manufacture ? kTitleMm * 0.8 : kTextMm, Align::left,
            info.not_for_manufacture ? Layer::mark : Layer::text);

  split(4, 0.45);
  split(4, 0.65);
  cell_text(s, f, x0, at(0.45), middle(4), "PART NO " + info.part_number, kTextMm);
  cell_text(s, f, at(0.45), at(0.65), middle(4), "REV " + info.revision, kTextMm);
  add_projection_symbol(s, f, unit, {at(0.65), y0 + 4 * row, x1, y0 + 5 * row});

  split(3, 1.0 / 3);
  split(3, 2.0 / 3);
  cell_text(s, f, x0, at(1.0 / 3), middle(3), "DRAWN " + info.drawn, kTextMm);
  cell_text(s, f, at(1.0 / 3), at(2.0 / 3), middle(3), "CHECKED " + info.checked, kTextMm);
  cell_text(s, f, at(2.0 / 3), x1, middle(3), "DATE " + info.date, kTextMm);

  split(2, 0.5);
  cell_text(s, f, x0, at(0.5), middle(2), "MATERIAL " + info.material, kTextMm);
  cell_text(s, f, at(0.5), x1, middle(2), "FINISH " + info.finish, kTextMm);

  split(1, 0.55);
  split(1, 0.8);
  cell_text(s, f, x0, at(0.55), middle(1),
            info.general_tolerance.empty() ? general_tolerance(unit) : "GENERAL TOLERANCES " + info.general_tolerance,
            kTextMm);
  cell_text(s, f, at(0.55), at(0.8), middle(1), info.thickness.empty() ? "" : "THICKNESS " + info.thickness, kTextMm);
  cell_text(s, f, at(0.8), x1, middle(1), unit_words(unit), kTextMm);

  // The scale, its bar and the sheet.
  split(0, 0.7);
  const std::string scale = "SCALE " + s.scale;
  cell_text(s, f, x0, at(0.7), middle(0), scale, kTextMm);
  const double zero_at = x0 + kCellPadMm + text_width(scale) * kTextMm + 3 + text_width("0") * kTextMm;
  const double bar = bar_length(s.mm_per_unit, 25);
  const double bar_mm = bar * s.mm_per_unit;
  const double by = middle(0) - 0.75, bh = 1.5;
  box_lines(s, f, zero_at + 1, by, zero_at + 1 + bar_mm, by + bh, Layer::frame);
  line(s, f, zero_at + 1 + bar_mm / 2, by, zero_at + 1 + bar_mm / 2, by + bh);
  s.texts.push_back({f.at(zero_at, middle(0)), f.units(kTextMm), false, Align::right, "0", Layer::text});
  s.texts.push_back({f.at(zero_at + 2 + bar_mm, middle(0)), f.units(kTextMm), false, Align::left,
                     shortest(static_cast<float>(bar)) + " " + unit_name(unit), Layer::text});
  cell_text(s, f, at(0.7), x1, middle(0), "SHEET " + s.paper, kTextMm);
}

void add_notes(Sheet& s, const PaperFrame& f, const std::vector<std::string>& notes, const Box& box_mm) {
  double mm = kTextMm;
  std::vector<std::string> lines;
  for (int tries = 0; tries < 4; ++tries) {
    lines.clear();
    lines.push_back("NOTES");
    for (std::size_t i = 0; i < notes.size(); ++i) {
      for (const std::string& l : wrapped(std::to_string(i + 1) + ". " + notes[i], box_mm.right - box_mm.left, mm)) {
        lines.push_back(l);
      }
    }
    if (static_cast<double>(lines.size()) * mm * 1.6 <= box_mm.top - box_mm.bottom) break;
    mm *= 0.85;
  }
  double y = box_mm.top - mm;
  for (const std::string& l : lines) {
    s.texts.push_back({f.at(box_mm.left, y), f.units(mm), false, Align::left, l, Layer::text});
    y -= mm * 1.6;
  }
}

}  // namespace brevantis
