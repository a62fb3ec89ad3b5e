#pragma once
// Reads a text stream one line at a time. A line ends at a line feed; a
// carriage return just before the line feed belongs to the line end, so CR LF
// files read like LF ones. The last line need not end with a line feed.
//
// Only the first `keep` characters of a line are kept; the rest is read and
// dropped as it comes, so an endless line takes no more memory than a short
// one. The readers keep what their rules use: 20 columns for the console
// answers and the defaults file, more for the free-form records of the
// aperture dimension file.

#include <cstddef>
#include <istream>
#include <optional>
#include <string>

namespace brevantis {

// Keeps every line whole (for a text already held in memory).
inline constexpr std::size_t kWholeLine = std::string::npos;

class LineReader {
 public:
  LineReader(std::istream& in, std::size_t keep) : in_(in), keep_(keep) {}
  // The next line without its line end, cut to its first `keep` characters,
  // or nothing at the end of the stream.
  std::optional<std::string> next_line();
  // Whether the line last returned went on past the characters kept.
  bool cut() const { return cut_; }

 private:
  std::istream& in_;
  std::size_t keep_;
  bool cut_ = false;
};

}  // namespace brevantis
