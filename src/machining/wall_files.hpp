#pragma once
// The machine shop's files of a design folder, in memory: the hole table
// (holes.csv) and the engineer's table of each hole's coupling
// (hole-coupling.csv), the working drawing of the common wall as DXF
// (wall.dxf) and as PDF (wall.pdf, when the build has cairo), and the solid
// model of the coupler's body (coupler.step, when the build has
// OpenCASCADE). The drawing's and the model's writers write files; they go
// through a private temporary file read back, so the folder's files are
// still written all or none. The design tool writes them all into a design
// folder; the Python module writes one at a time where it is asked.

#include <string>
#include <vector>

#include "coupler/design_checks.hpp"
#include "coupler/design_file.hpp"
#include "coupler/tuning_plan.hpp"
#include "drawing/wall_part.hpp"
#include "files/output_files.hpp"
#include "input/clock.hpp"
#include "state/design_state.hpp"
#include "state/driver_vars.hpp"

namespace brevantis {

struct DrawingOptions {
  ShopTolerances tolerances;
  DateTimeValues when{};              // the date on the sheet and the files' stamps
  bool not_for_manufacture = false;   // the coupler cannot be made: say so on the sheet
  bool solid = true;                  // write the solid model when the build can
};

// The drawing's tolerances: the [tolerance] section's diameter and the
// larger of its edge distance and spacing where given above 0, else
// +-0.001 in on diameters and +-0.002 in on positions, or on a drawing in
// millimetres +-0.025 mm and +-0.05 mm.
ShopTolerances drawing_tolerances(const DesignFile& f, const TuningPlan& plan, bool millimetres);

// The shop's files one kind at a time, in the design's unit
// (d.millimetres).
enum class ShopFile {
  hole_tables,  // holes.csv and hole-coupling.csv
  dxf,          // wall.dxf
  pdf,          // wall.pdf
  step,         // coupler.step
};

// Appends the files of that kind, named as in a design folder. Returns an
// empty string, or the problem in one line (as when this build cannot make
// them: it names the Debian packages it lacks).
std::string shop_file(ShopFile which, const Design& d, const DesignState& st, const DriverVars& dv,
                      const DrawingOptions& o, std::vector<OutputFile>& files);

// Appends every file this build can make (the solid model as o.solid says).
// Returns an empty string, or the problem in one line.
std::string wall_files(const Design& d, const DesignState& st, const DriverVars& dv, const DrawingOptions& o,
                       std::vector<OutputFile>& files);

// What the summary says of the files this build cannot make, or nothing.
std::vector<std::string> files_not_made();

}  // namespace brevantis
