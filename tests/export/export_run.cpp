#include "export/export_run.hpp"

#include <cmath>
#include <numbers>
#include <sstream>

namespace fs = std::filesystem;

namespace brevantis::testing {

namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

ProgramRun run_export_in(const fs::path& folder, const std::vector<std::string>& args) {
  return run_command_in(folder, BREVANTIS_EXPORT_EXE, args);
}

TouchstoneFile read_touchstone(const std::string& text) {
  TouchstoneFile t;
  const std::vector<std::string> lines = lines_of(text);
  std::size_t i = 0;
  while (i < lines.size() && !lines[i].empty() && lines[i][0] == '!') t.comments.push_back(lines[i++]);
  if (i == lines.size()) {
    t.problem = "no option line";
    return t;
  }
  t.option_line = lines[i++];
  while (i < lines.size()) {
    TouchstonePoint p;
    for (std::size_t row = 0; row < 4; ++row, ++i) {
      if (i == lines.size()) {
        t.problem = "a frequency with fewer than four lines";
        return t;
      }
      const std::string& line = lines[i];
      const bool starts_with_blank = !line.empty() && line[0] == ' ';
      if (starts_with_blank != (row != 0)) {
        t.problem = "line " + std::to_string(i + 1) + ": only continuation lines are indented";
        return t;
      }
      std::istringstream in(line);
      std::vector<double> v;
      for (double x; in >> x;) v.push_back(x);
      if (!in.eof() || v.size() != (row == 0 ? 9u : 8u)) {
        t.problem = "line " + std::to_string(i + 1) + " does not hold one matrix row";
        return t;
      }
      const std::size_t first = row == 0 ? 1 : 0;
      if (row == 0) p.f = v[0];
      for (std::size_t col = 0; col < 4; ++col) {
        const double db = v[first + 2 * col], deg = v[first + 2 * col + 1];
        p.db[row][col] = db;
        p.s[row][col] = std::polar(std::pow(10.0, db / 20.0), deg * std::numbers::pi / 180.0);
      }
    }
    t.points.push_back(p);
  }
  return t;
}

std::vector<std::string> analysis_table_rows(const std::string& console) {
  std::vector<std::string> rows;
  const std::vector<std::string> lines = lines_of(console);
  std::size_t i = 0;
  while (i < lines.size() && lines[i].find("(MHz)   VSWR   Phase") == std::string::npos) ++i;
  for (i += 2; i < lines.size() && !lines[i].empty(); ++i) rows.push_back(lines[i]);
  return rows;
}

std::string analysis_console(const std::string& file, const std::string& width, const std::string& height,
                             const std::string& wall, const std::string& pair, const std::string& start,
                             const std::string& stop, const std::string& step, const std::string& material,
                             const std::string& roughness) {
  // Function 1 (analysis), option 2 (frequency analysis), sub-option 2 (data
  // file); the file; A, B, T, one or pair; start, stop, step; resistivity and
  // roughness menu choices; no storage; EXIT.
  return "1\n2\n2\n" + file + "\n" + width + "\n" + height + "\n" + wall + "\n" + pair + "\n" + start + "\n" + stop +
         "\n" + step + "\n" + material + "\n" + roughness + "\n0\n4\n";
}

}  // namespace brevantis::testing
