#pragma once
// The number rule "(F13.0)": how one answer line (or one record of the
// defaults and aperture files) is read as a real.
//
// Only the first 13 characters form the field; the field ends earlier at the
// end of the line or at a comma. Blanks anywhere in the field are ignored
// ("1 2" reads 12); an empty or blank field reads 0. An optional sign; a sign
// alone reads 0 (a minus sign before something that reads as zero gives
// -0.0). Inf, Infinity and NaN in any case, after an optional sign. Otherwise
// digits with at most one point (".5", "5.", "." all accepted), an optional
// exponent: E, e, D or d with optional sign and digits, or a sign directly
// after the mantissa ("1.5-3" reads 0.0015); no mantissa digits reads 0
// ("E5" reads 0). The value is the nearest float; beyond the float range an
// infinity. Anything else (a letter, a second point, an exponent letter or
// sign without digits, a tab) is a bad value.
//
// parse_number_token applies the same number syntax to a token that holds no
// blanks (used by the free-form records of the aperture dimension file).

#include <cstddef>
#include <optional>
#include <string_view>

namespace brevantis {

// The columns of a line that the number rule reads.
inline constexpr std::size_t kNumberColumns = 13;

// The value, or nothing for a bad value.
std::optional<float> read_number_field(std::string_view line);
std::optional<float> parse_number_token(std::string_view token);

}  // namespace brevantis
