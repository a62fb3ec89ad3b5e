#pragma once
// Physical and numerical constants, each the single-precision value it stands for.

namespace brevantis {

inline constexpr float speed = 11.802855f;  // speed of light, inches per nanosecond
inline constexpr float pi = 3.1415927f;

}  // namespace brevantis
