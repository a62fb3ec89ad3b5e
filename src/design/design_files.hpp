#pragma once
// The files of a design folder, in memory: the three reports, the coupler's
// response as brevantis-export writes it (Touchstone, CSV, plot), and the
// machine shop's files (wall_files). Nothing here touches the folder.

#include <cstdint>
#include <string>
#include <vector>

#include "coupler/design_checks.hpp"
#include "coupler/design_runs.hpp"
#include "machining/wall_files.hpp"
#include "drawing/wall_layout.hpp"
#include "response/band_summary.hpp"
#include "response/export_case.hpp"
#include "files/output_files.hpp"

namespace brevantis {

struct DesignFolder {
  std::vector<OutputFile> files;  // names within the folder
  ExportCase response;            // the coupler as the export settled it
  CaseSummary band;
  std::vector<SweepPoint> points;  // the response at the sweep's frequencies
  WallLayout wall;                 // every hole, inches
};

// The PNG picture of a plot, added to the files. Returns an empty string, or
// the problem in one line (as when the tools were built without librsvg).
std::string add_png(std::vector<OutputFile>& files, const std::string& name, const std::string& svg);

// Every file of the folder, the response computed on jobs threads. Returns an
// empty string, or the problem in one line.
std::string design_folder(const std::string& file_name, const Design& d, const DesignState& st, const DriverVars& dv,
                          const DesignReports& r, int32_t jobs, const DrawingOptions& drawing, DesignFolder& out);

}  // namespace brevantis
