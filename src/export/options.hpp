#pragma once
// The command line of brevantis-export, GNU style: "--width 0.9" or
// "--width=0.9"; the first argument that is not an option is the input file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brevantis {

struct ExportOptions {
  std::string input;
  std::optional<float> width, height, wall;  // inches
  std::optional<float> pair;                 // 1 or 2
  std::optional<float> start, stop, step;    // GHz
  std::string material = "aluminum";
  std::optional<float> resistivity;  // micro-ohm-cm; overrides the material
  std::optional<float> roughness;    // RMS, micro-inches
  std::string s4p, csv, svg, png;    // output files; empty: not written
  std::optional<int32_t> jobs;       // threads of the sweep; default the machine's cores
  bool help = false;
};

// Fills out from the arguments (without the program name). Returns an empty
// string, or the problem in one line.
std::string parse_options(const std::vector<std::string>& args, ExportOptions& out);

// The resistivity of a wall material by name (any case), micro-ohm-cm.
std::optional<float> material_resistivity(std::string_view name);

inline constexpr int32_t kMostJobs = 1024;

// The value of --jobs: a whole number from 1 to kMostJobs. Returns an empty
// string, or the problem in one line.
std::string jobs_value(const std::string& text, int32_t& jobs);

std::string help_text();

}  // namespace brevantis
