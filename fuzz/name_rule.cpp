// The file-name rule on arbitrary lines: the name is always 20 characters,
// the first 20 of the line, every byte as it stands, blanks after a shorter
// line.

#include <cstdint>
#include <string>
#include <string_view>

#include "support/fuzz_support.hpp"
#include "text/name_rule.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const std::string name = brevantis::read_name_field(line).str();
  if (name.size() != 20) brevantis::fuzzing::finding("a name of " + std::to_string(name.size()) + " characters");
  for (std::size_t i = 0; i < 20; ++i) {
    const char want = i < line.size() ? line[i] : ' ';
    if (name[i] != want) brevantis::fuzzing::finding("column " + std::to_string(i + 1) + " of the name differs");
  }
  return 0;
}
