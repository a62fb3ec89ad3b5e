#include "mechanical/coupler_parts.hpp"

#include <algorithm>
#include <cmath>

#include "text/number_text.hpp"

namespace brevantis {

namespace {

// The flange's figures in inches.
struct FlangeInches {
  double width, height, thickness, bolt_a, bolt_b, bolt_diameter;
};
FlangeInches inches(const StandardFlange& f) {
  const double k = f.per_inch();
  return {f.width / k, f.height / k, f.thickness / k, f.bolt_a / k, f.bolt_b / k, f.bolt_diameter / k};
}

// Straight guide between a hole and a bend, inches: half the guide's width.
double straight(const WallLayout& w) { return w.a / 2.0; }

// Side walls: a split block as wide as the flange, a guide its own wall.
double side_wall(const WallLayout& w, const MechanicalSettings& m) {
  if (m.construction == Construction::two_guides) return w.t;
  return std::max<double>(w.t, (inches(*m.flange).width - w.a) / 2.0);
}

// From a hole's edge to the body's end for a bend: the straight guide, the
// bend, and half the flange on the top face beyond the bend's centre.
double bend_lead(const WallLayout& w, const MechanicalSettings& m) {
  return straight(w) + w.b / 2.0 + inches(*m.flange).height / 2.0;
}

bool overlaps(const Box3& p, const Box3& q) {
  return p.x0 < q.x1 && q.x0 < p.x1 && p.y0 < q.y1 && q.y0 < p.y1 && p.z0 < q.z1 && q.z0 < p.z1;
}

std::string port_name(int port) {
  constexpr const char* kNames[] = {"", "1 (input)", "2 (thru)", "3 (coupled)", "4 (isolated)"};
  return std::string("port ") + kNames[port];
}

}  // namespace

double load_length(const WallLayout& w, const MechanicalSettings& m) {
  return m.load_length > 0 ? m.load_length : 2.0 * w.a;
}

PlateFrame plate_frame(const WallLayout& w, const MechanicalSettings& m) {
  PlateFrame f;
  f.side_wall = side_wall(w, m);
  const double load_lead = f.side_wall + load_length(w, m) + straight(w);
  f.lead_in = m.lead_in > 0 ? m.lead_in : m.termination == Termination::load ? load_lead : bend_lead(w, m);
  f.lead_out = m.lead_out > 0 ? m.lead_out : bend_lead(w, m);
  return f;
}

CouplerParts coupler_parts(const WallPart& p, const WallLayout& w, const MechanicalSettings& m) {
  CouplerParts c;
  const double k = per_inch(p.unit);
  const auto r = [&](double v) { return std::round(v * std::pow(10.0, p.decimals)) / std::pow(10.0, p.decimals); };
  c.unit = p.unit;
  c.construction = m.construction;
  c.standard = m.flange;
  c.length = p.length;
  c.width = p.width;
  c.side = p.side_wall;
  c.floor = p.side_wall;
  c.a = p.guide_width;
  c.b = p.guide_height;
  c.t = p.wall;
  c.lower_top = c.floor + c.b;
  c.upper_bottom = c.lower_top + c.t;
  c.top = c.upper_bottom + c.b + c.floor;
  const double y0 = c.side, y1 = c.side + c.a;
  c.lower_bore = {0, y0, c.floor, c.length, y1, c.lower_top};

  const FlangeInches fi = inches(*m.flange);
  const double fw = r(fi.width * k), fh = r(fi.height * k), ft = r(fi.thickness * k);
  const double ba = r(fi.bolt_a * k), bb = r(fi.bolt_b * k);
  const double yc = p.centre_line();
  const auto end_flange = [&](int port, double x_face, double sign) {
    FlangePart f;
    f.port = port;
    f.axis = 'x';
    const double zc = c.floor + c.b / 2.0;
    const double xa = sign > 0 ? x_face : x_face - ft, xb = sign > 0 ? x_face + ft : x_face;
    f.outline = {xa, yc - fw / 2, zc - fh / 2, xb, yc + fw / 2, zc + fh / 2};
    f.bore = {xa, y0, c.floor, xb, y1, c.lower_top};
    for (const double u : {-ba, ba}) {
      for (const double v : {-bb, bb}) f.bolts.push_back({x_face, yc + u, zc + v});
    }
    f.bolt_diameter = r(fi.bolt_diameter * k);
    c.flanges.push_back(f);
  };
  const auto top_flange = [&](int port, double xc) {
    FlangePart f;
    f.port = port;
    f.axis = 'z';
    f.outline = {xc - fh / 2, yc - fw / 2, c.top, xc + fh / 2, yc + fw / 2, c.top + ft};
    f.bore = {xc - c.b / 2, y0, c.top, xc + c.b / 2, y1, c.top + ft};
    for (const double u : {-ba, ba}) {
      for (const double v : {-bb, bb}) f.bolts.push_back({xc + v, yc + u, c.top});
    }
    f.bolt_diameter = r(fi.bolt_diameter * k);
    c.flanges.push_back(f);
    c.risers.push_back({xc - c.b / 2, y0, c.upper_bottom + c.b, xc + c.b / 2, y1, c.top});
  };
  end_flange(1, 0.0, -1);
  end_flange(2, c.length, 1);
  const double far_bend = r(c.length - fh / 2);
  top_flange(3, far_bend);
  double upper_start = c.floor;
  if (m.termination == Termination::flange) {
    const double near_bend = r(fh / 2);
    top_flange(4, near_bend);
    upper_start = near_bend - c.b / 2;
  } else {
    c.loads.push_back({c.floor, c.floor + r(load_length(w, m) * k), y0, y1, c.upper_bottom, c.upper_bottom + c.b});
  }
  c.upper_bore = {upper_start, y0, c.upper_bottom, far_bend + c.b / 2, y1, c.upper_bottom + c.b};
  return c;
}

std::string parts_summary(const CouplerParts& c, const WallPart& p) {
  const std::string unit = std::string(" ") + unit_name(p.unit);
  std::string line = std::string("Parts: ") + (c.construction == Construction::split_block ? "split-block" : "two-guide") +
                     " bodies " + length_text(p, c.length) + " x " + length_text(p, c.width) + " x " +
                     length_text(p, c.top) + unit + ", " + c.standard->name + " flanges (" + c.standard->source +
                     ") on ports 1 to " + std::to_string(c.flanges.size());
  if (!c.loads.empty()) line += ", a " + length_text(p, c.loads.front().x1 - c.loads.front().x0) + unit + " load on port 4";
  return line;
}

std::vector<std::string> part_faults(const CouplerParts& c, const WallPart& p, double min_web) {
  std::vector<std::string> out;
  const auto len = [&](double v) { return fixed(v, p.unit == LengthUnit::mm ? 3 : 4) + " " + unit_name(p.unit); };
  const std::string name = c.standard->name;
  // Flanges that would stand in each other.
  for (std::size_t i = 0; i < c.flanges.size(); ++i) {
    for (std::size_t j = i + 1; j < c.flanges.size(); ++j) {
      if (!overlaps(c.flanges[i].outline, c.flanges[j].outline)) continue;
      out.push_back("the " + name + " flanges of " + port_name(c.flanges[i].port) + " and " +
                    port_name(c.flanges[j].port) + " collide: a longer lead_in or lead_out parts them");
    }
  }
  // A flange too small for the bore, or bolt holes into it: the flange is not the guide's.
  const FlangePart& first = c.flanges.front();
  const double across = first.outline.y1 - first.outline.y0, up = first.outline.z1 - first.outline.z0;
  if (c.a + 2 * min_web > across || c.b + 2 * min_web > up) {
    out.push_back("the bore, " + len(c.a) + " x " + len(c.b) + ", leaves less than min_web " + len(min_web) +
                  " of the " + name + " flange, " + len(across) + " x " + len(up) + ", around it: a flange of this guide (" +
                  c.standard->guide + " is the flange's)");
  }
  for (const FlangePart& f : c.flanges) {
    const double half_a = c.a / 2, half_b = c.b / 2;
    const double ba = std::fabs(f.bolts.front().y - p.centre_line());
    const double bb = f.axis == 'x' ? std::fabs(f.bolts.front().z - (c.floor + c.b / 2))
                                    : std::fabs(f.bolts.front().x - (f.bore.x0 + f.bore.x1) / 2);
    const double gap = std::hypot(std::max(0.0, ba - half_a), std::max(0.0, bb - half_b)) - f.bolt_diameter / 2;
    if (gap < min_web) {
      out.push_back("the bolt holes of the " + name + " flange of " + port_name(f.port) +
                    (gap < 0 ? " break into the bore by " + len(-gap)
                             : " leave " + len(gap) + " of metal to the bore, less than min_web " + len(min_web)) +
                    ": a flange of this guide (" + c.standard->guide + " is the flange's)");
      break;
    }
  }
  // The bends must stand clear of the holes, and the load end before the first.
  if (!p.holes.empty()) {
    double first_edge = p.length, last_edge = 0;
    for (const PartHole& h : p.holes) {
      first_edge = std::min(first_edge, h.x - h.diameter / 2);
      last_edge = std::max(last_edge, h.x + h.diameter / 2);
    }
    for (std::size_t i = 0; i < c.risers.size(); ++i) {
      const Box3& b = c.risers[i];
      const bool far = c.flanges[i + 2].port == 3;
      if ((far && b.x0 < last_edge) || (!far && b.x1 > first_edge)) {
        out.push_back("the bend of " + port_name(c.flanges[i + 2].port) + " reaches the holes: " +
                      (far ? "lead_out" : "lead_in") + " must be at least " +
                      len(far ? c.length - b.x0 : b.x1));
      }
    }
    for (const LoadPart& l : c.loads) {
      if (l.x1 > first_edge) {
        out.push_back("the load (" + len(l.x1 - l.x0) + ") reaches past hole 1 by " + len(l.x1 - first_edge) +
                      ": a longer lead_in, or a shorter load_length");
      }
    }
  }
  return out;
}

}  // namespace brevantis
