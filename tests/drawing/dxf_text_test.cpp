// Texts in the drawing: a design's name may hold a line end, DXF group codes
// or characters beyond ASCII, and the DXF must still read as group-code and
// value pairs, with each character in the code page the drawing declares.

#include "drawing/dxf_text.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/dxf_sheet.hpp"
#include "support/program_run.hpp"

namespace fs = std::filesystem;

namespace brevantis {
namespace {

TEST(DxfText, OneLineInWindows1252) {
  struct Case {
    std::string utf8, dxf;
  } cases[] = {
      {"WR-90 20 dB", "WR-90 20 dB"},
      {"\u00d8 0.159 \u00b1 0.001", "%%c 0.159 %%p 0.001"},
      {"a\n0\nEOF\nb", "a 0 EOF b"},
      {"tab\there\r\n", "tab here  "},
      {"caf\u00e9 \u00fcber \u00a9", "caf\xe9 \xfc" "ber \xa9"},
      {"\u20ac 5 \u2013 \u201cq\u201d", "\x80 5 \x96 \x93q\x94"},
      {"\u03a9 \u4e2d", "\\U+03A9 \\U+4E2D"},
      {"\U0001F600", "\\U+1F600"},
      {"bad \xff byte \xc3", "bad ? byte ?"},
      {"overlong \xc0\xaf", "overlong ?"},
  };
  for (const Case& c : cases) EXPECT_EQ(dxf_text(c.utf8), c.dxf) << c.utf8;
}

// The file as pairs of lines, a group code and its value.
std::vector<std::pair<int, std::string>> group_pairs(const std::string& text, std::string& fault) {
  std::vector<std::pair<int, std::string>> pairs;
  std::istringstream in(text);
  std::string code, value;
  while (std::getline(in, code)) {
    if (!std::getline(in, value)) {
      fault = "a code without a value";
      break;
    }
    try {
      std::size_t used = 0;
      const int n = std::stoi(code, &used);
      if (code.find_first_not_of(" ", used) != std::string::npos) throw std::invalid_argument(code);
      pairs.emplace_back(n, value);
    } catch (const std::exception&) {
      fault = "not a group code: " + code;
      break;
    }
  }
  return pairs;
}

TEST(DxfText, ANameOfLineEndsAndGroupCodesStaysOneValue) {
  const fs::path work = testing::fresh_folder("drawing-dxf-names");
  Sheet s;
  s.paper = "A4";
  s.paper_width = 297;
  s.paper_height = 210;
  s.scale = "1:1";
  s.texts.push_back({{10, 10}, 3, false, Align::left, "coupler\n0\nEOF\n0\nCIRCLE caf\u00e9 \u03a9", Layer::text});
  const std::string path = (work / "wall.dxf").string();
  ASSERT_EQ(write_sheet_dxf(path, s, LengthUnit::mm), "");
  std::string fault;
  const auto pairs = group_pairs(testing::read_bytes(path), fault);
  EXPECT_EQ(fault, "");
  ASSERT_FALSE(pairs.empty());
  int eofs = 0, circles = 0;
  bool ansi = false, text = false;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (pairs[i] == std::pair<int, std::string>{0, "EOF"}) ++eofs;
    if (pairs[i] == std::pair<int, std::string>{0, "CIRCLE"}) ++circles;
    if (pairs[i] == std::pair<int, std::string>{9, "$DWGCODEPAGE"} && i + 1 < pairs.size()) {
      ansi = pairs[i + 1].second == "ANSI_1252";
    }
    if (pairs[i].first == 1 && pairs[i].second == "coupler 0 EOF 0 CIRCLE caf\xe9 \\U+03A9") text = true;
  }
  EXPECT_EQ(eofs, 1);
  EXPECT_EQ(pairs.back(), (std::pair<int, std::string>{0, "EOF"}));
  EXPECT_EQ(circles, 0);
  EXPECT_TRUE(ansi) << "the drawing declares its code page";
  EXPECT_TRUE(text);
  fs::remove_all(work.parent_path());
}

}  // namespace
}  // namespace brevantis
