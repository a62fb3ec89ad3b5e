#include "plots/two_panel_figure.hpp"

#include <algorithm>

#include "plots/svg_plot.hpp"

namespace brevantis {

namespace {

constexpr double kHeadroom = 0.03;  // of the curves' span, clear above and below them
constexpr const char* kLimitColour = "#d55e00";
constexpr const char* kLimitDash = "2 3";  // as panel_level draws it

Axis axis_for(const PanelContent& c) {
  std::vector<const Series*> curves;
  for (const Series& s : c.lines) curves.push_back(&s);
  for (const auto& [low, high] : c.areas) {
    curves.push_back(&low);
    curves.push_back(&high);
  }
  double lo = curves.front()->value.front(), hi = lo;
  for (double v : c.limits) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  for (const Series* s : curves) {
    for (double v : s->value) {
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  }
  const double room = kHeadroom * (hi - lo);
  return value_axis(round_scale(lo - room, hi + room, c.ticks, c.least_span), c.axis_title, "#333333");
}

}  // namespace

std::string two_panel_svg(const std::string& title, const std::string& subtitle, const std::vector<double>& f,
                          const PanelContent& upper, const PanelContent& lower, const std::vector<double>& marks) {
  const Axis frequency = frequency_axis(f.front(), f.back(), marks, kUpperFrame.right - kUpperFrame.left);
  std::string s = plot_header(title, subtitle);
  auto draw = [&](const PanelContent& c, const Frame& frame, const char* label, bool frequency_labels) {
    const Panel p{c.id, frame, frequency, axis_for(c), std::nullopt};
    std::vector<LegendEntry> legend;
    for (const Series& line : c.lines) {
      if (!line.name.empty()) legend.push_back({line.name, line.colour, line.dash, false});
    }
    for (const auto& area : c.areas) {
      if (!area.second.name.empty()) legend.push_back({area.second.name, area.second.colour, "", true});
    }
    if (!c.limits.empty()) legend.push_back({c.limits_name, kLimitColour, kLimitDash, false});
    s += legend_row(p.frame.left, p.frame.top - kLegendGap, label, legend);
    s += panel_background(p);
    for (const auto& [low, high] : c.areas) s += panel_area(p, low, high, high.colour);
    for (double v : c.limits) s += panel_level(p, v, kLimitColour);
    for (const Series& line : c.lines) s += panel_series(p, line);
    s += panel_axes(p, frequency_labels);
  };
  draw(upper, kUpperFrame, "(a)", false);
  draw(lower, kLowerFrame, "(b)", true);
  return s + "</svg>\n";
}

}  // namespace brevantis
