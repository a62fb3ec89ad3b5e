#include "text/menu_rounding.hpp"

#include <cmath>
#include <limits>

namespace brevantis {

int32_t menu_round(float value) {
  constexpr int32_t kNoChoice = std::numeric_limits<int32_t>::min();
  if (!std::isfinite(value)) return kNoChoice;
  // std::round works in float and rounds halves away from zero.
  float rounded = std::round(value);
  // 2^31 is exactly representable; anything from it up, or below -2^31, does not fit.
  if (rounded >= 2147483648.0f || rounded < -2147483648.0f) return kNoChoice;
  return static_cast<int32_t>(rounded);
}

}  // namespace brevantis
