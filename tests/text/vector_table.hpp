#pragma once
// Loads a reference table of tests/text/vectors: tab-separated columns, one
// case a line, '#' lines are headers.

#include <bit>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/test_paths.hpp"

namespace brevantis::testing {

struct VectorRow {
  int line = 0;                     // line number in the file, for failure messages
  std::vector<std::string> fields;  // empty trailing columns included
};

inline std::vector<VectorRow> load_vectors(const std::string& file_name) {
  std::ifstream in(vectors_dir() + "/" + file_name, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file_name);
  std::vector<VectorRow> rows;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    if (text.empty() || text[0] == '#') continue;
    VectorRow row{line, {}};
    std::size_t start = 0;
    for (;;) {
      std::size_t tab = text.find('\t', start);
      row.fields.push_back(text.substr(start, tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    rows.push_back(row);
  }
  return rows;
}

inline uint32_t parse_hex_bits(const std::string& hex) {
  return static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
}

inline float float_from_hex_bits(const std::string& hex) {
  return std::bit_cast<float>(parse_hex_bits(hex));
}

inline std::string bytes_from_hex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

}  // namespace brevantis::testing
