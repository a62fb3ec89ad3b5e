#include "drawing/part_sheet.hpp"

#include <algorithm>

#include "drawing/dashes.hpp"
#include "drawing/ordinates.hpp"
#include "drawing/paper_frame.hpp"
#include "drawing/paper_sizes.hpp"
#include "drawing/sheet_blocks.hpp"
#include "text/number_text.hpp"

namespace brevantis {

namespace {

constexpr double kGapMm = 5;
constexpr double kTitleBandMm = 8;  // under a view, its title
constexpr double kListRowMm = 6;

// Room the views need for their ordinates above and left, mm of paper: the
// same for every view, so that views of one projection line up.
double ordinate_room(const PartSheetContent& c, const PartView&) {
  double widest = 0;
  for (const PartView& v : c.views) {
    for (const auto* set : {&v.along, &v.across}) {
      for (const auto& [value, point] : *set) widest = std::max(widest, text_width(fixed(value, c.decimals)));
    }
  }
  return kLeaderMm + widest * kTextMm + 1;
}

double list_height(const PartSheetContent& c) {
  return c.parts_list.empty() ? 0.0 : static_cast<double>(c.parts_list.size()) * kListRowMm + kGapMm;
}

// The list's columns, mm: as wide as their widest cell, the table no wider than the title block.
std::vector<double> list_columns(const PartSheetContent& c) {
  std::vector<double> w(c.parts_list.empty() ? 0 : c.parts_list.front().size(), 0.0);
  for (const auto& row : c.parts_list) {
    for (std::size_t i = 0; i < row.size() && i < w.size(); ++i) w[i] = std::max(w[i], text_width(row[i]) * kTextMm + 3);
  }
  double total = 0;
  for (const double x : w) total += x;
  if (total > kTitleBlockWidthMm) {
    for (double& x : w) x *= kTitleBlockWidthMm / total;
  }
  return w;
}

void add_parts_list(Sheet& s, const PaperFrame& f, const PartSheetContent& c) {
  if (c.parts_list.empty()) return;
  const std::vector<double> w = list_columns(c);
  double total = 0;
  for (const double x : w) total += x;
  const double x1 = s.paper_width - kBorderMm, x0 = x1 - total;
  const double y0 = kBorderMm + kTitleBlockHeightMm;
  const double y1 = y0 + static_cast<double>(c.parts_list.size()) * kListRowMm;
  const auto line = [&](double ax, double ay, double bx, double by) {
    s.lines.push_back({f.at(ax, ay), f.at(bx, by), Layer::frame});
  };
  line(x0, y1, x1, y1);
  line(x0, y0, x0, y1);
  for (std::size_t r = 0; r < c.parts_list.size(); ++r) {
    const double top = y1 - static_cast<double>(r) * kListRowMm, middle = top - kListRowMm / 2;
    if (r > 0) line(x0, top, x1, top);
    double x = x0;
    for (std::size_t i = 0; i < w.size(); ++i) {
      if (i > 0) line(x, y0, x, y1);
      const std::string& cell = i < c.parts_list[r].size() ? c.parts_list[r][i] : std::string();
      double mm = kTextMm;
      if (text_width(cell) * mm > w[i] - 3) mm = (w[i] - 3) / std::max(1e-9, text_width(cell));
      s.texts.push_back({f.at(x + 1.5, middle), f.units(mm), false, Align::left, cell, Layer::text});
      x += w[i];
    }
  }
}

}  // namespace

Sheet part_sheet(const PartSheetContent& c, const SheetInfo& info, LengthUnit unit) {
  // The stack's size at a scale, mm of paper.
  const auto stack = [&](double k, double& width, double& height) {
    width = 0, height = 0;
    for (const PartView& v : c.views) {
      const double room = ordinate_room(c, v);
      width = std::max(width, room + v.width * k + kGapMm);
      height += kTitleBandMm + v.height * k + room + kGapMm;
    }
  };
  const Paper* paper = &kPapers[std::size(kPapers) - 1];
  const Scale* scale = &kScales[std::size(kScales) - 1];
  bool found = false;
  for (const Scale& sc : kScales) {
    for (const Paper& p : kPapers) {
      double w = 0, h = 0;
      stack(sc.ratio * unit_mm(unit), w, h);
      const double room_w = p.width - 2 * kBorderMm - 2 * kGapMm;
      const double room_h = p.height - 2 * kBorderMm - kTitleBlockHeightMm - list_height(c) - 2 * kGapMm -
                            (info.not_for_manufacture ? 12.0 : 0.0);
      if (w <= room_w && h <= room_h) {
        paper = &p, scale = &sc, found = true;
        break;
      }
    }
    if (found) break;
  }
  Sheet s;
  s.paper = paper->name;
  s.paper_width = paper->width;
  s.paper_height = paper->height;
  s.scale = scale->name;
  s.mm_per_unit = scale->ratio * unit_mm(unit);
  const double k = s.mm_per_unit;
  // The first view's datum at 0, 0; the paper placed so the stack stands
  // centred across the sheet above the title block and the parts list.
  double stack_w = 0, stack_h = 0;
  stack(k, stack_w, stack_h);
  const double left_mm = (s.paper_width - stack_w) / 2;
  const double bottom_mm = kBorderMm + kTitleBlockHeightMm + list_height(c) + kGapMm;
  const double first_room = c.views.empty() ? 0.0 : ordinate_room(c, c.views.front());
  s.corner = {-(left_mm + first_room) / k, -(bottom_mm + kTitleBandMm) / k};
  const PaperFrame f{k, s.corner};

  std::vector<Box> taken;
  double y_mm = bottom_mm;
  const auto text = [&](double v) { return fixed(v, c.decimals); };
  for (const PartView& v : c.views) {
    const double room = ordinate_room(c, v);
    const Point o = f.at(left_mm + room, y_mm + kTitleBandMm);
    for (const Line& l : v.lines) {
      const Point a{o.x + l.a.x, o.y + l.a.y}, b{o.x + l.b.x, o.y + l.b.y};
      if (l.layer == Layer::hidden) {
        add_dashed(s, a, b, f.units(3), f.units(1.5), Layer::hidden);
      } else {
        s.lines.push_back({a, b, l.layer});
      }
    }
    std::map<double, Point> along, across;
    for (const auto& [value, p] : v.along) along.emplace(value, Point{o.x + p.x, o.y + p.y});
    for (const auto& [value, p] : v.across) across.emplace(value, Point{o.x + p.x, o.y + p.y});
    const Point datum{o.x + v.datum.x, o.y + v.datum.y};
    add_ordinates(s, f, along, {true, o.y + v.height, 1.0, datum}, text, taken);
    add_ordinates(s, f, across, {false, o.x, -1.0, datum}, text, taken);
    s.texts.push_back({{o.x + v.width / 2, o.y - f.units(kTitleBandMm / 2)}, f.units(kTextMm), false, Align::centre,
                       v.title, Layer::text});
    y_mm += kTitleBandMm + v.height * k + room + kGapMm;
  }
  add_border(s, f);
  add_parts_list(s, f, c);
  add_title_block(s, f, unit, info);
  add_notes(s, f, c.notes, {kBorderMm + kGapMm, kBorderMm + 2, s.paper_width - kBorderMm - kTitleBlockWidthMm - kGapMm,
                            kBorderMm + kTitleBlockHeightMm});
  if (info.not_for_manufacture) {
    s.texts.push_back({f.at(s.paper_width / 2, s.paper_height - kBorderMm - 8), f.units(kMarkMm), false, Align::centre,
                       kNotForManufacture, Layer::mark});
  }
  return s;
}

}  // namespace brevantis
