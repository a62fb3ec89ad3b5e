#pragma once
// A figure of two panels over one frequency axis, in the export's layout:
// (a) a coupling panel above and (b) a panel below, each with its legend
// row, lines, shaded areas between two series (a spread or an uncertainty)
// and limits dotted across it (the requirements a result is judged
// against). Each value axis holds every curve and limit of its panel; a line
// or an area without a name has no legend entry, the limits one together.

#include <string>
#include <utility>
#include <vector>

#include "plots/plot_panel.hpp"

namespace brevantis {

struct PanelContent {
  std::string id;          // of the panel's group
  std::string axis_title;  // "Coupling (dB)"
  int ticks = 5;
  double least_span = 0.1;  // of the value axis
  std::vector<Series> lines;
  std::vector<std::pair<Series, Series>> areas;  // low and high; the high one names and colours the area
  std::vector<double> limits;  // dB
  std::string limits_name;     // "Required at least 50 dB"
};

// f: the frequencies of every series, ascending, not empty; marks:
// frequencies labelled on the axis (a band's edges).
std::string two_panel_svg(const std::string& title, const std::string& subtitle, const std::vector<double>& f,
                          const PanelContent& upper, const PanelContent& lower, const std::vector<double>& marks = {});

}  // namespace brevantis
