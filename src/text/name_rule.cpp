#include "text/name_rule.hpp"

namespace brevantis {

FixedText<20> read_name_field(std::string_view line) {
  // FixedText cuts a longer text and pads a shorter one with blanks.
  return FixedText<20>(line.substr(0, kNameColumns));
}

}  // namespace brevantis
