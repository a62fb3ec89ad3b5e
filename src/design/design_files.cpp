#include "design/design_files.hpp"

#include <cmath>

#include "export/csv_table.hpp"
#include "export/export_sweep.hpp"
#include "export/number_text.hpp"
#include "export/options.hpp"
#include "export/svg_plot.hpp"
#include "export/touchstone.hpp"

namespace brevantis {

std::string design_case(const std::string& file_name, const Design& d, const DesignState& st, const DriverVars& dv,
                        ExportCase& out) {
  CouplerInput coupler;
  coupler.kind = CouplerInput::Kind::synthesis_report;
  coupler.ntotal = st.blk3.ntotal;
  coupler.dia = dv.dia;
  coupler.edge = dv.edge;
  coupler.al = dv.al;
  coupler.a = st.blk3.a;
  coupler.b = st.blk3.b;
  coupler.t = st.blk3.t;
  coupler.pair = st.blk3.pair;
  coupler.flow = st.blk1.fg1;
  coupler.fhigh = st.blk1.fg2;

  ExportOptions options;
  options.input = file_name;
  options.start = d.fstart;
  options.stop = d.fstop;
  options.step = d.fstep;
  if (d.material.empty()) {
    options.resistivity = d.res1;
  } else {
    options.material = d.material;
  }
  options.roughness = d.sr1;
  return settle_case(options, coupler, out);
}

std::string design_folder(const std::string& file_name, const Design& d, const DesignState& st, const DriverVars& dv,
                          const DesignReports& r, DesignFolder& out) {
  for (int32_t i = 1; i <= st.blk3.ntotal; ++i) {
    if (!std::isfinite(dv.dia(i))) {
      return "hole " + std::to_string(i) +
             " has no finite diameter: the coupling weights overflow single precision (a band this narrow "
             "needs fewer apertures, or the binomial law)";
    }
  }
  std::string problem = design_case(file_name, d, st, dv, out.response);
  if (!problem.empty()) return problem;
  const std::vector<SweepPoint> points = sweep_coupler(out.response);
  if (const std::optional<float> f = first_non_finite(points)) {
    return "the aperture model gives no finite response of this coupler at " + fixed(*f, 4) +
           " GHz (a hole too large for the guide?)";
  }
  out.band = summarise(points);
  out.files = {
      {"electrical.txt", r.electrical},
      {kDimensionalReportName, r.dimensional},
      {kFrequencyReportName, r.frequency},
      {"coupler.s4p", touchstone_text(out.response, points)},
      {"coupler.csv", csv_text(points)},
      {"coupler.svg", svg_text(out.response, points)},
  };
  // HOLE TABLE AND DRAWING: holes.csv and wall.dxf join the folder here once
  // the wall layout (src/design/wall_layout, hole_table, wall_drawing) is in:
  //   const WallLayout w = wall_layout(st, dv);
  //   out.files.push_back({"holes.csv", hole_table_csv(w, unit)});
  //   wall.dxf: write_wall_dxf() to a temporary path, read back, added here.
  return "";
}

}  // namespace brevantis
