#include "design/design_files.hpp"

#include <cmath>

#include "coupler/design_case.hpp"
#include "drawing/wall_layout.hpp"
#include "files/csv_table.hpp"
#include "response/export_sweep.hpp"
#include "text/number_text.hpp"
#include "plots/png_render.hpp"
#include "plots/svg_plot.hpp"
#include "files/touchstone.hpp"

namespace brevantis {

std::string add_png(std::vector<OutputFile>& files, const std::string& name, const std::string& svg) {
  std::string png;
  const std::string problem = png_from_svg(svg, kPlotWidth, kPlotHeight, png);
  if (!problem.empty()) return problem;
  files.push_back({name, std::move(png)});
  return "";
}

std::string design_folder(const std::string& file_name, const Design& d, const DesignState& st, const DriverVars& dv,
                          const DesignReports& r, int32_t jobs, const DrawingOptions& drawing, DesignFolder& out) {
  std::string problem = unrealisable_hole(st, dv);
  if (!problem.empty()) return problem;
  problem = design_case(file_name, d, st, dv, out.response);
  if (!problem.empty()) return problem;
  out.points = sweep_coupler(out.response, jobs);
  const std::vector<SweepPoint>& points = out.points;
  if (const std::optional<float> f = first_non_finite(points)) {
    return "the aperture model gives no finite response of this coupler at " + fixed(*f, 4) +
           " GHz (a hole too large for the guide?)";
  }
  out.band = summarise_case(out.response, points);
  add_rounding_bound(out.response, points, jobs, out.band);
  out.files.clear();
  // An analysis of given holes has no electrical synthesis.
  if (!r.electrical.empty()) out.files.push_back({"electrical.txt", r.electrical});
  const std::vector<OutputFile> rest{
      {kDimensionalReportName, r.dimensional},
      {kFrequencyReportName, r.frequency},
      {"coupler.s4p", touchstone_text(out.response, points)},
      {"coupler.csv", csv_text(points)},
      {"coupler.svg", plot_svg(out.response, points)},
  };
  out.files.insert(out.files.end(), rest.begin(), rest.end());
  if (d.png) {
    problem = add_png(out.files, "coupler.png", out.files.back().text);
    if (!problem.empty()) return problem;
  }
  out.wall = wall_layout(st, dv);
  return wall_files(d, st, dv, drawing, out.files);
}

}  // namespace brevantis
