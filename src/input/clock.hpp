#pragma once
// The local date and time of a design, as eight integers: year, month, day,
// difference from UTC in minutes, hour, minute, second, milliseconds.
// The program reads the system clock; tests hand in a fixed one.

#include <array>
#include <cstdint>
#include <functional>

namespace brevantis {

using DateTimeValues = std::array<int32_t, 8>;
using Clock = std::function<DateTimeValues()>;

DateTimeValues system_date_and_time();

}  // namespace brevantis
