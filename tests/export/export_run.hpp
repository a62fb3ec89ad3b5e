#pragma once
// Running brevantis-export in a working folder, and reading back what it
// wrote: the CSV table, the Touchstone file, and the program's own analysis
// table for comparison.

#include <array>
#include <complex>
#include <filesystem>
#include <string>
#include <vector>

#include "support/csv_table.hpp"
#include "support/program_run.hpp"

namespace brevantis::testing {

// The export with these arguments (each quoted for the shell), run in folder.
ProgramRun run_export_in(const std::filesystem::path& folder, const std::vector<std::string>& args);

// One frequency of a Touchstone file: s[i][j] is S(i+1)(j+1), read from dB
// and degrees.
struct TouchstonePoint {
  double f = 0;  // GHz
  std::array<std::array<std::complex<double>, 4>, 4> s;
  std::array<std::array<double, 4>, 4> db;
};
struct TouchstoneFile {
  std::vector<std::string> comments;
  std::string option_line;
  std::vector<TouchstonePoint> points;
  std::string problem;  // empty when the layout is as it should be
};
TouchstoneFile read_touchstone(const std::string& text);

// The rows of the program's analysis table (console output), each line
// without its line end.
std::vector<std::string> analysis_table_rows(const std::string& console);

// The console answers for analysis option 2 from an aperture file, with the
// report not stored, then EXIT. Answers are lines; "" takes the default.
std::string analysis_console(const std::string& file, const std::string& width, const std::string& height,
                             const std::string& wall, const std::string& pair, const std::string& start,
                             const std::string& stop, const std::string& step, const std::string& material,
                             const std::string& roughness);

}  // namespace brevantis::testing
