#include "text/line_reader.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace brevantis {
namespace {

std::vector<std::string> all_lines(const std::string& text) {
  std::istringstream in(text);
  LineReader reader(in, kWholeLine);
  std::vector<std::string> lines;
  while (auto line = reader.next_line()) lines.push_back(*line);
  EXPECT_FALSE(reader.next_line().has_value()) << "the end of the stream stays the end";
  return lines;
}

TEST(LineReader, LineEnds) {
  using Lines = std::vector<std::string>;
  const struct {
    std::string text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},          // CR LF reads like LF
      {"a\r\nb", {"a", "b"}},              // the last line need not end
      {"\n\r\n\n", {"", "", ""}},          // empty lines are lines
      {"a\rb\n", {"a\rb"}},                // a lone CR stays in the line
      {"a\r\r\n", {"a\r"}},                // only the CR just before the LF goes
      {"a\r", {"a\r"}},                    // a CR at the very end is no line end
      {"  5, 6  \r\n", {"  5, 6  "}},
  };
  for (const auto& c : cases) EXPECT_EQ(all_lines(c.text), c.lines) << "'" << c.text << "'";
}

TEST(LineReader, KeepsTheFirstColumnsAndDropsTheRest) {
  const struct {
    std::string text;
    std::vector<std::string> lines;
    std::vector<bool> cut;
  } cases[] = {
      {"abc\nab\n", {"abc", "ab"}, {false, false}},
      {"abcdef\nxy", {"abc", "xy"}, {true, false}},
      {"abcd\r\nz\r\n", {"abc", "z"}, {true, false}},
      {"abc\r\n", {"abc"}, {false}},  // the line end is not content
      {"abc\r", {"abc"}, {true}},      // a CR at the very end is
      {"ab\r\r\n", {"ab\r"}, {false}},
      {"abc" + std::string(100000, '\0') + "\nxy", {"abc", "xy"}, {true, false}},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.text);
    LineReader reader(in, 3);
    std::vector<std::string> lines;
    std::vector<bool> cut;
    while (auto line = reader.next_line()) {
      lines.push_back(*line);
      cut.push_back(reader.cut());
    }
    EXPECT_EQ(lines, c.lines) << "'" << c.text.substr(0, 20) << "'";
    EXPECT_EQ(cut, c.cut) << "'" << c.text.substr(0, 20) << "'";
  }
}

}  // namespace
}  // namespace brevantis
