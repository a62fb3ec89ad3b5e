#include "text/line_reader.hpp"

#include <limits>

namespace brevantis {

std::optional<std::string> LineReader::next_line() {
  using traits = std::istream::traits_type;
  cut_ = false;
  int c = in_.get();
  if (c == traits::eof()) return std::nullopt;
  std::string line;
  for (; c != traits::eof() && c != '\n'; c = in_.get()) {
    // A carriage return just before the line feed belongs to the line end.
    if (c == '\r' && in_.peek() == '\n') continue;
    if (line.size() == keep_) {
      cut_ = true;
      in_.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
      break;
    }
    line.push_back(static_cast<char>(c));
  }
  return line;
}

}  // namespace brevantis
