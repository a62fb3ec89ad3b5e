#include "support/csv_table.hpp"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace brevantis::testing {

namespace {

std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> parts;
  std::istringstream in(line);
  for (std::string part; std::getline(in, part, ',');) parts.push_back(part);
  return parts;
}

}  // namespace

const std::string& CsvTable::at(std::size_t row, const std::string& name) const {
  const auto column = std::find(header.begin(), header.end(), name);
  if (column == header.end()) throw std::out_of_range("no column " + name);
  return rows.at(row).at(static_cast<std::size_t>(column - header.begin()));
}

CsvTable read_csv(const std::string& text) {
  CsvTable t;
  std::istringstream in(text);
  bool first = true;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (first) {
      t.header = fields(line);
      first = false;
    } else {
      t.rows.push_back(fields(line));
    }
  }
  return t;
}

std::string two_decimals(const std::string& value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", std::stod(value));
  return buffer;
}

}  // namespace brevantis::testing
