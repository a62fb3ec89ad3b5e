#pragma once
// TOML allows characters beyond ASCII only in comments and quoted text, and
// the parser of toml++ 3.3 has undefined behaviour (an unreachable branch
// reached) on some of them elsewhere, as in a key. So a design file is
// checked first: outside comments and quoted text it must be ASCII, and so
// must be, in a multi-line basic string, the character after a backslash and
// the first one after a line-ending backslash and its white space (the parser
// asks of both whether they are white space).
//
// The scan is cautious: text it cannot place (an unclosed quote, a run of
// more than five quotes) counts as outside quoted text.

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace brevantis {

// Line and column (from 1, in bytes) of the first byte beyond ASCII outside
// comments and quoted text, if any.
std::optional<std::pair<uint32_t, uint32_t>> non_ascii_outside_text(std::string_view text);

}  // namespace brevantis
