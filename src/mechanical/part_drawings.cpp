#include "mechanical/part_drawings.hpp"

#include "guides/bore_tolerances.hpp"
#include "guides/standard_guides.hpp"
#include "text/number_text.hpp"

namespace brevantis {

namespace {

void rect(std::vector<Line>& lines, double x0, double y0, double x1, double y1, Layer layer) {
  lines.push_back({{x0, y0}, {x1, y0}, layer});
  lines.push_back({{x1, y0}, {x1, y1}, layer});
  lines.push_back({{x1, y1}, {x0, y1}, layer});
  lines.push_back({{x0, y1}, {x0, y0}, layer});
}

void hline(std::vector<Line>& lines, double x0, double x1, double y, Layer layer) {
  lines.push_back({{x0, y}, {x1, y}, layer});
}

void vline(std::vector<Line>& lines, double x, double y0, double y1, Layer layer) {
  lines.push_back({{x, y0}, {x, y1}, layer});
}

bool first_angle(const CouplerParts& c) { return c.unit == LengthUnit::mm; }

// The views from the bottom of the sheet up, as the projection places them.
std::vector<PartView> placed(PartView front, PartView top, const CouplerParts& c) {
  if (first_angle(c)) return {std::move(top), std::move(front)};
  return {std::move(front), std::move(top)};
}

std::string bore_text(const CouplerParts& c, const WallPart& p) {
  const StandardGuide* g = standard_guide_sized(static_cast<float>(c.a / per_inch(c.unit)),
                                                static_cast<float>(c.b / per_inch(c.unit)));
  const std::optional<double> tol = g ? bore_tolerance(g->eia) : std::nullopt;
  std::string text = "BORE " + length_text(p, c.a) + " x " + length_text(p, c.b);
  if (!tol) return text + " TO THE GENERAL TOLERANCE.";
  return text + " \u00b1" + length_text(p, round_tolerance(*tol * per_inch(c.unit))) + " (" + g->eia +
         ", EIA RS-261-B).";
}

std::vector<std::string> common_notes(const CouplerParts& c, const WallPart& p, const MechanicalSettings& m) {
  std::vector<std::string> notes{
      std::string("DIMENSIONS IN ") + (c.unit == LengthUnit::mm ? "MILLIMETRES" : "INCHES") +
          ", FROM THE BODY'S END (X), ITS OUTSIDE FACE ON DATUM A'S SIDE (Y) AND ITS FACE AWAY FROM THE PLATE (Z).",
      bore_text(c, p),
      std::string(m.construction == Construction::split_block
                      ? "SPLIT BLOCK: THE HALF IS MILLED FROM SOLID; SCREWS AND DOWELS CLAMPING THE HALVES TO THE PLATE "
                        "ARE THE ENGINEER'S."
                      : "TWO GUIDES: THE GUIDE'S BROAD WALL TOWARDS THE PLATE IS REMOVED OVER THE BODY'S LENGTH."),
      "THE FACE ON THE PLATE FLAT WITHIN " + length_text(p, p.position_tolerance) + ".",
  };
  return notes;
}

}  // namespace

PartSheetContent body_sheet(const CouplerParts& c, const WallPart& p, Body which, const MechanicalSettings& m) {
  PartSheetContent s;
  s.decimals = p.decimals;
  const double y0 = c.side, y1 = c.side + c.a;
  PartView front, top;
  front.title = "FRONT VIEW";
  top.title = "TOP VIEW";
  front.width = top.width = c.length;
  top.height = c.width;
  if (which == Body::lower) {
    // The underside at Z = 0, the channel open upwards to the plate.
    front.height = c.lower_top;
    rect(front.lines, 0, 0, c.length, c.lower_top, Layer::outline);
    hline(front.lines, 0, c.length, c.floor, Layer::hidden);
    front.along = {{0.0, {0, c.lower_top}}, {c.length, {c.length, c.lower_top}}};
    front.across = {{0.0, {0, 0}}, {c.floor, {0, c.floor}}, {c.lower_top, {0, c.lower_top}}};
    rect(top.lines, 0, 0, c.length, c.width, Layer::outline);
    hline(top.lines, 0, c.length, y0, Layer::outline);
    hline(top.lines, 0, c.length, y1, Layer::outline);
  } else {
    // Seen from above, its top face up: Z from the face on the plate.
    const double h = c.top - c.upper_bottom, bx0 = c.upper_bore.x0, bx1 = c.upper_bore.x1;
    front.height = h;
    rect(front.lines, 0, 0, c.length, h, Layer::outline);
    if (bx0 > 0) vline(front.lines, bx0, 0, c.b, Layer::hidden);
    vline(front.lines, bx1, 0, c.b, Layer::hidden);
    hline(front.lines, std::max(0.0, bx0), bx1, c.b, Layer::hidden);
    front.along = {{0.0, {0, h}}, {c.length, {c.length, h}}, {bx1, {bx1, h}}};
    if (bx0 > 0) front.along.emplace(bx0, Point{bx0, h});
    front.across = {{0.0, {0, 0}}, {c.b, {0, c.b}}, {h, {0, h}}};
    rect(top.lines, 0, 0, c.length, c.width, Layer::outline);
    hline(top.lines, std::max(0.0, bx0), bx1, y0, Layer::hidden);
    hline(top.lines, std::max(0.0, bx0), bx1, y1, Layer::hidden);
    for (const Box3& r : c.risers) {
      vline(front.lines, r.x0, c.b, h, Layer::hidden);
      vline(front.lines, r.x1, c.b, h, Layer::hidden);
      rect(top.lines, r.x0, y0, r.x1, y1, Layer::outline);
      front.along.emplace(r.x0, Point{r.x0, h});
      front.along.emplace(r.x1, Point{r.x1, h});
    }
  }
  top.across = {{0.0, {0, 0}}, {y0, {0, y0}}, {y1, {0, y1}}, {c.width, {0, c.width}}};
  s.views = placed(std::move(front), std::move(top), c);
  s.notes = common_notes(c, p, m);
  if (which == Body::upper) {
    s.notes.push_back("THE BENDS TO THE TOP FACE ARE SQUARE AS DRAWN: A MITRE OR STEP FOR THEIR MATCH IS THE ENGINEER'S.");
    if (!c.loads.empty()) {
      s.notes.push_back("THE LOAD (ITEM 5) BONDED IN THE CLOSED END, ITS FULL HEIGHT AGAINST THE END WALL.");
    }
  }
  return s;
}

std::vector<std::vector<std::string>> parts_list(const CouplerParts& c, const MechanicalSettings& m) {
  const std::string flange = std::string(c.standard->name) + " (" + c.standard->source + ")";
  std::vector<std::vector<std::string>> rows{
      {"ITEM", "QTY", "PART", "MATERIAL", "NOTE"},
      {"1", "1", "LOWER BODY", m.material, "SHEET LOWER-BODY"},
      {"2", "1", "PLATE", m.material, "SHEET WALL"},
      {"3", "1", "UPPER BODY", m.material, "SHEET UPPER-BODY"},
      {"4", std::to_string(c.flanges.size()), "FLANGE", "TO STANDARD", flange + (c.standard->choke ? " CHOKE" : "")},
  };
  if (!c.loads.empty()) rows.push_back({"5", "1", "LOAD", m.load_material, "WEDGE, SHEET ASSEMBLY"});
  return rows;
}

PartSheetContent assembly_sheet(const CouplerParts& c, const WallPart& p, const MechanicalSettings& m) {
  PartSheetContent s;
  s.decimals = p.decimals;
  double x_min = 0, x_max = c.length, z_min = 0, z_max = c.top;
  for (const FlangePart& f : c.flanges) {
    x_min = std::min(x_min, f.outline.x0), x_max = std::max(x_max, f.outline.x1);
    z_min = std::min(z_min, f.outline.z0), z_max = std::max(z_max, f.outline.z1);
  }
  PartView v;
  v.title = "FRONT VIEW";
  v.width = x_max - x_min;
  v.height = z_max - z_min;
  v.datum = {-x_min, -z_min};
  const auto at = [&](double x, double z) { return Point{x - x_min, z - z_min}; };
  const auto box = [&](double x0, double z0, double x1, double z1, Layer layer) {
    const Point a = at(x0, z0), b = at(x1, z1);
    rect(v.lines, a.x, a.y, b.x, b.y, layer);
  };
  box(0, 0, c.length, c.lower_top, Layer::outline);
  box(0, c.lower_top, c.length, c.upper_bottom, Layer::outline);
  box(0, c.upper_bottom, c.length, c.top, Layer::outline);
  for (const FlangePart& f : c.flanges) box(f.outline.x0, f.outline.z0, f.outline.x1, f.outline.z1, Layer::outline);
  for (const LoadPart& l : c.loads) {
    v.lines.push_back({at(l.x0, l.z1), at(l.x1, l.z0), Layer::hidden});
    v.lines.push_back({at(l.x0, l.z1), at(l.x0, l.z0), Layer::hidden});
  }
  const Point d = v.datum;
  v.along = {{0.0, {d.x, v.height}}, {c.length, {d.x + c.length, v.height}}};
  for (const Box3& r : c.risers) {
    const double xc = (r.x0 + r.x1) / 2;
    v.along.emplace(xc, Point{d.x + xc, v.height});
  }
  v.across = {{0.0, {0, d.y}}, {c.lower_top, {0, d.y + c.lower_top}}, {c.upper_bottom, {0, d.y + c.upper_bottom}},
              {c.top, {0, d.y + c.top}}};
  s.views = {std::move(v)};
  s.parts_list = parts_list(c, m);
  std::string ports = "PORT 1 INPUT AT X = 0 AND PORT 2 THRU AT X = " + length_text(p, c.length) +
                      ", ON THE LOWER BODY'S ENDS; PORT 3 COUPLED ON THE TOP FACE AT X = " +
                      length_text(p, (c.risers.front().x0 + c.risers.front().x1) / 2);
  if (c.loads.empty()) {
    ports += ", PORT 4 ISOLATED AT X = " + length_text(p, (c.risers.back().x0 + c.risers.back().x1) / 2) + ".";
  } else {
    ports += "; PORT 4 ISOLATED ENDS IN THE LOAD, " + length_text(p, c.loads.front().x1 - c.loads.front().x0) +
             " LONG, SHOWN HIDDEN.";
  }
  s.notes = {
      std::string("DIMENSIONS IN ") + (c.unit == LengthUnit::mm ? "MILLIMETRES" : "INCHES") +
          ", FROM THE BODIES' END (X) AND THE LOWER BODY'S UNDERSIDE (Z).",
      ports,
      "THE PLATE'S DATUM A ON THE SAME SIDE AS THE BODIES' FACES Y = 0; ITS HOLES FACE BOTH GUIDES.",
      "FLANGES " + std::string(c.standard->name) + " TO " + c.standard->source +
          ", SQUARE TO THE BORE; THEIR JOINT TO THE BODIES (BRAZE OR SCREWS) IS THE ENGINEER'S.",
  };
  return s;
}

}  // namespace brevantis
