#pragma once
// The tolerance of a standard guide's inside width and height (+-, inches),
// as EIA RS-261-B gives it for the sizes from WR-284 to WR-10; none for the
// others, whose drawings take the general tolerance.

#include <optional>
#include <string_view>

namespace brevantis {

std::optional<double> bore_tolerance(std::string_view eia);

}  // namespace brevantis
