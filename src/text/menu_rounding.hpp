#pragma once
// Menu answers: the nearest 32-bit integer, halves away from zero (2.5 gives
// 3, -2.5 gives -3, 0.49 gives 0). A value whose rounding does not fit, an
// infinity or a NaN gives -2147483648.

#include <cstdint>

namespace brevantis {

int32_t menu_round(float value);

}  // namespace brevantis
