#pragma once
// The sweep as a self-contained SVG plot, 800 by 500: coupling, isolation,
// directivity and return loss in dB against frequency in GHz, with axes,
// grid, tick labels, a legend and a title naming the coupler. No scripts,
// no external fonts, no links.

#include <string>
#include <string_view>
#include <vector>

#include "export/export_case.hpp"
#include "export/export_sweep.hpp"

namespace brevantis {

std::string svg_text(const ExportCase& c, const std::vector<SweepPoint>& points);

// Text made safe inside an XML element or attribute (& < > " ').
std::string xml_escaped(std::string_view text);

}  // namespace brevantis
