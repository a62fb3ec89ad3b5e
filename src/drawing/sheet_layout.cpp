#include "drawing/sheet_layout.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "drawing/hole_numbers.hpp"
#include "drawing/dashes.hpp"
#include "drawing/ordinates.hpp"
#include "drawing/paper_sizes.hpp"
#include "drawing/paper_frame.hpp"
#include "drawing/sheet_blocks.hpp"
#include "text/number_text.hpp"

namespace brevantis {

namespace {

// Room around the plate for the dimensions, mm of paper.
constexpr double kBelowMm = 16;     // under the plate: datum labels, numbers without room
constexpr double kNumbersBelowMm = 12;
constexpr double kGapMm = 5;
constexpr double kMarkBandMm = 12;  // above the view, for NOT FOR MANUFACTURE

// The widest ordinate text, mm of paper.
double widest_ordinate_mm(const WallPart& p) {
  double w = text_width(length_text(p, std::max(p.length, p.width)));
  for (const PartHole& h : p.holes) {
    w = std::max({w, text_width(length_text(p, h.x)), text_width(length_text(p, h.y))});
  }
  return w * kTextMm;
}

// The view's room on the paper: above the notes and title block, beside the
// hole table or above it.
Box view_room(const Paper& paper, const TablePlan& table, bool below, bool mark) {
  const double top = paper.height - kBorderMm - kGapMm - (mark ? kMarkBandMm : 0.0);
  const double bottom = kBorderMm + kTitleBlockHeightMm + kGapMm;
  if (below) return {kBorderMm + kGapMm, bottom + table.height + kGapMm, paper.width - kBorderMm - kGapMm, top};
  return {kBorderMm + kGapMm, bottom, paper.width - kBorderMm - kGapMm - table.width - kGapMm, top};
}

// What the view needs around the plate, mm of paper: left, below, right, above.
Box view_margins(const WallPart& p) {
  const double ordinate = kLeaderMm + widest_ordinate_mm(p) + 1;
  return {ordinate, kBelowMm, kGapMm, ordinate};
}

void add_view(Sheet& s, const PaperFrame& f, const WallPart& p) {
  const Point corners[] = {{0, 0}, {p.length, 0}, {p.length, p.width}, {0, p.width}};
  for (int i = 0; i < 4; ++i) s.lines.push_back({corners[i], corners[(i + 1) % 4], Layer::outline});
  // The guide's inside under the wall: the inner faces of the side walls.
  for (const double y : {p.side_wall, p.side_wall + p.guide_width}) {
    add_dashed(s, {0, y}, {p.length, y}, f.units(3), f.units(1.5), Layer::hidden);
  }
  const double over = f.units(3);
  add_dashed(s, {-over, p.centre_line()}, {p.length + over, p.centre_line()}, f.units(8), f.units(1.5), Layer::centre,
             f.units(1));
  for (const PartHole& h : p.holes) s.circles.push_back({{h.x, h.y}, h.diameter / 2, Layer::holes});
}

// X ordinates above the plate: the plate's two ends and every distinct hole
// position along the guide; Y ordinates left of it: its two faces and every
// distinct hole distance from datum A.
void add_plate_ordinates(Sheet& s, const PaperFrame& f, const WallPart& p, std::vector<Box>& taken) {
  std::map<double, Point> along{{0.0, {0, p.width}}, {p.length, {p.length, p.width}}};
  std::map<double, Point> across{{0.0, {0, 0}}, {p.width, {0, p.width}}};
  for (const PartHole& h : p.holes) {
    along.emplace(h.x, Point{h.x, h.y});
    across.emplace(h.y, Point{h.x, h.y});
  }
  const auto text = [&](double v) { return length_text(p, v); };
  add_ordinates(s, f, along, {true, p.width, 1.0, {0, 0}}, text, taken);
  add_ordinates(s, f, across, {false, 0.0, -1.0, {0, 0}}, text, taken);
}

// The datum letters: A under the plate's face from which Y runs, B at its end
// from which X runs; each boxed, with a line to its face.
void add_datums(Sheet& s, const PaperFrame& f, const WallPart& p, std::vector<Box>& taken) {
  const double h = f.units(kTextMm), y = -f.units(6);
  const auto datum = [&](double x, const char* letter, Point face) {
    const Text t{{x, y}, h, false, Align::centre, letter, Layer::text};
    const Box b = text_box(t);
    const double pad = f.units(0.8);
    const Point c[] = {{b.left - pad, b.bottom - pad}, {b.right + pad, b.bottom - pad}, {b.right + pad, b.top + pad},
                       {b.left - pad, b.top + pad}};
    for (int i = 0; i < 4; ++i) s.lines.push_back({c[i], c[(i + 1) % 4], Layer::dimensions});
    s.lines.push_back({{x, b.top + pad}, face, Layer::dimensions});
    s.texts.push_back(t);
    taken.push_back({c[0].x, c[0].y, c[2].x, c[2].y});
  };
  datum(0.0, "B", {0, 0});
  datum(p.length - f.units(8), "A", {p.length - f.units(8), 0});
}

std::vector<std::string> notes_of(const WallPart& p) {
  const std::string u = p.unit == LengthUnit::mm ? "MILLIMETRES" : "INCHES";
  std::vector<std::string> notes{
      "DIMENSIONS IN " + u + ". DATUM A: THE OUTSIDE FACE OF THE SIDE WALL; DATUM B: THE END OF THE PLATE.",
      std::to_string(p.holes.size()) + " HOLES THROUGH THE COMMON WALL, " + length_text(p, p.wall) +
          " THICK: DIAMETERS IN THE HOLE TABLE \u00b1" + length_text(p, p.diameter_tolerance) + ", CENTRES \u00b1" +
          length_text(p, p.position_tolerance) + " FROM THE DATUMS.",
      "SIDE WALLS " + length_text(p, p.side_wall) + " THICK; THE GUIDE'S INSIDE, " + length_text(p, p.guide_width) +
          " WIDE, SHOWN HIDDEN.",
  };
  bool pairs = false;
  for (const PartHole& h : p.holes) pairs = pairs || h.partner != 0;
  if (pairs) {
    notes.push_back("THE TWO HOLES OF EACH PAIR ARE SYMMETRIC ABOUT THE GUIDE'S CENTRE LINE, Y = " +
                    length_text(p, p.centre_line()) + ".");
  }
  notes.push_back("SHARP HOLE EDGES: DEBURR WITHOUT CHAMFER, THE COUPLING ASSUMES SQUARE EDGES.");
  notes.push_back("BOTH FACES OF THE WALL FLAT WITHIN " + length_text(p, p.position_tolerance) + ".");
  return notes;
}

}  // namespace

namespace {

struct Choice {
  const Paper* paper = nullptr;
  const Scale* scale = nullptr;
  bool table_below = false;
  TablePlan table;
  Box room;
};

// The sheet on one paper at one scale; whether every number found room
// beside its hole.
bool lay_out(const WallPart& part, const SheetInfo& info, const Choice& c, Sheet& s) {
  s = Sheet{};
  const Box margins = view_margins(part);
  s.paper = c.paper->name;
  s.paper_width = c.paper->width;
  s.paper_height = c.paper->height;
  s.scale = c.scale->name;
  s.mm_per_unit = c.scale->ratio * unit_mm(part.unit);

  // The plate centred in the view's room with its dimensions.
  const double k = s.mm_per_unit;
  const Box& room = c.room;
  const double used_w = margins.left + part.length * k + margins.right;
  const double used_h = margins.bottom + part.width * k + margins.top;
  const double plate_x = room.left + (room.right - room.left - used_w) / 2 + margins.left;
  const double plate_y = room.bottom + (room.top - room.bottom - used_h) / 2 + margins.bottom;
  s.corner = {-plate_x / k, -plate_y / k};
  const PaperFrame f{k, s.corner};

  // The numbers keep off the hidden lines and the centre line too.
  std::vector<Box> taken{{0, part.side_wall, part.length, part.side_wall},
                         {0, part.side_wall + part.guide_width, part.length, part.side_wall + part.guide_width},
                         {0, part.centre_line(), part.length, part.centre_line()}};
  add_view(s, f, part);
  add_plate_ordinates(s, f, part, taken);
  add_datums(s, f, part, taken);
  const bool all_beside = add_hole_numbers(s, f, part, taken, kNumbersBelowMm);

  add_border(s, f);
  const double table_top = c.table_below ? kBorderMm + kTitleBlockHeightMm + kGapMm + c.table.height
                                         : s.paper_height - kBorderMm - kGapMm;
  const double table_right = c.table_below ? (s.paper_width + c.table.width) / 2 : s.paper_width - kBorderMm - kGapMm;
  add_hole_table(s, f, part, c.table, table_right, table_top);
  add_title_block(s, f, part.unit, info);
  add_notes(s, f, notes_of(part),
            {kBorderMm + kGapMm, kBorderMm + 2, s.paper_width - kBorderMm - kTitleBlockWidthMm - kGapMm,
             kBorderMm + kTitleBlockHeightMm});
  if (info.not_for_manufacture) {
    s.texts.push_back({f.at(room.left + (room.right - room.left) / 2, room.top + kMarkBandMm / 2), f.units(kMarkMm),
                       false, Align::centre, kNotForManufacture, Layer::mark});
  }
  return all_beside;
}

}  // namespace

Sheet wall_sheet(const WallPart& part, const SheetInfo& info) {
  // Every paper, scale and place of the table where the view fits, the
  // largest scale first and the smaller paper first; the first where every
  // number stands beside its hole, or else the first.
  const Box margins = view_margins(part);
  std::vector<Choice> fits;
  for (const Scale& sc : kScales) {
    const double k = sc.ratio * unit_mm(part.unit);
    for (const Paper& paper : kPapers) {
      for (const bool below : {false, true}) {
        Choice c{&paper, &sc, below, below ? table_below(part, paper.width) : table_beside(part, paper.height), {}};
        c.room = view_room(paper, c.table, below, info.not_for_manufacture);
        if (margins.left + part.length * k + margins.right <= c.room.right - c.room.left &&
            margins.bottom + part.width * k + margins.top <= c.room.top - c.room.bottom) {
          fits.push_back(c);
        }
      }
    }
  }
  if (fits.empty()) {  // longer than any sheet holds: the largest paper at the smallest scale
    const Paper& paper = kPapers[std::size(kPapers) - 1];
    Choice c{&paper, &kScales[std::size(kScales) - 1], false, table_beside(part, paper.height), {}};
    c.room = view_room(paper, c.table, false, info.not_for_manufacture);
    fits.push_back(c);
  }
  Sheet s;
  for (const Choice& c : fits) {
    if (lay_out(part, info, c, s)) return s;
  }
  lay_out(part, info, fits.front(), s);
  return s;
}

}  // namespace brevantis
