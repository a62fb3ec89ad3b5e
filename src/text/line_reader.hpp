#pragma once
// Reads a text stream one line at a time. A line ends at a line feed; a
// carriage return just before the line feed belongs to the line end, so CR LF
// files read like LF ones. The last line need not end with a line feed.

#include <istream>
#include <optional>
#include <string>

namespace brevantis {

class LineReader {
 public:
  explicit LineReader(std::istream& in) : in_(in) {}
  // The next line without its line end, or nothing at the end of the stream.
  std::optional<std::string> next_line();

 private:
  std::istream& in_;
};

}  // namespace brevantis
