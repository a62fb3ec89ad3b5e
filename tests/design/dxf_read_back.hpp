#pragma once
// A wall drawing as an independent DXF reader sees it (ezdxf, for the system
// Python, installed by scripts/install-deps.sh --touchstone), and the hole
// table the drawing must agree with.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/program_run.hpp"

namespace brevantis::testing {

struct DxfCircle {
  std::string layer;
  double x = 0, y = 0, r = 0;
};
struct DxfText {
  std::string layer;
  double x = 0, y = 0, rotation = 0;
  std::string text;  // spaces shown as '_'
};
struct DxfReadBack {
  int insunits = -1, measurement = -1;
  std::vector<std::string> layers, others;  // others: entities that are none of the below
  std::vector<DxfCircle> circles;
  std::vector<DxfText> texts;
  std::string outline_layer;
  bool outline_closed = false;
  std::vector<std::pair<double, double>> outline;
};

// ezdxf's reading of `file` (a path from folder), one entity a line; exit
// status 3 (with the reason as output) when the system Python has no ezdxf.
ProgramRun read_dxf_with_ezdxf(const std::filesystem::path& folder, const std::string& file);

DxfReadBack parse_dxf_read_back(const std::string& out);

// A row of holes.csv: its diameter, along-guide and side-wall columns.
struct HoleRow {
  double diameter = 0, along = 0, from_wall = 0;
};

std::vector<HoleRow> hole_table_rows(const std::string& csv);

}  // namespace brevantis::testing
