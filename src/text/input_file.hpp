#pragma once
// A text file read one line at a time: the defaults file (unit 4, must
// exist) and the user's aperture dimension file (unit 3, read as empty when
// missing from a folder that exists; never created). A failed open ends the
// run (FatalFault) with the open-failure message; lines are read as
// LineReader reads them.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "text/file_identity.hpp"
#include "text/line_reader.hpp"

namespace brevantis {

class InputFile {
 public:
  enum class Missing { fault, read_as_empty };
  // Lines are kept to their first `keep` characters (LineReader).
  InputFile(int32_t unit, std::string_view name, Missing missing, std::string_view place, std::size_t keep);
  std::optional<std::string> next_line() { return reader_.next_line(); }
  LineReader& lines() { return reader_; }
  // Where-line of a fault on this file, e.g. "At tcinput (unit = 3, file = 'x.dat')".
  std::string where(std::string_view place) const;
  void close() { file_.close(); }
  // The file that was opened; nothing when a missing file reads as empty.
  const std::optional<FileIdentity>& identity() const { return identity_; }

 private:
  int32_t unit_;
  std::string name_;
  std::ifstream file_;
  std::optional<FileIdentity> identity_;
  LineReader reader_;
};

}  // namespace brevantis
