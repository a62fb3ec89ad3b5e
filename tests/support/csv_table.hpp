#pragma once
// A CSV file the programs wrote, read back: its header and its rows, each
// field as text; and a number as the summaries print it.

#include <cstddef>
#include <string>
#include <vector>

namespace brevantis::testing {

struct CsvTable {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
  // A row's field under a header name; std::out_of_range when there is none.
  const std::string& at(std::size_t row, const std::string& name) const;
};
CsvTable read_csv(const std::string& text);

// The value printed to two decimals, as the summaries' tables show it.
std::string two_decimals(const std::string& value);

}  // namespace brevantis::testing
