#include "text/line_reader.hpp"

namespace brevantis {

std::optional<std::string> LineReader::next_line() {
  std::string line;
  if (!std::getline(in_, line)) return std::nullopt;
  // Without eof the line ended at a line feed; a carriage return just before
  // it belongs to the line end.
  if (!in_.eof() && !line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace brevantis
