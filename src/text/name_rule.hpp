#pragma once
// The file-name rule "(A20)": the first 20 characters of the line, padded
// with blanks on the right; the rest of a longer line is discarded. Every
// character counts, commas and leading blanks included; an empty line gives
// 20 blanks.

#include <cstddef>
#include <string_view>

#include "state/fixed_text.hpp"

namespace brevantis {

// The columns of a line that the name rule reads.
inline constexpr std::size_t kNameColumns = 20;

FixedText<20> read_name_field(std::string_view line);

}  // namespace brevantis
