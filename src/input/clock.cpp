/*
 * Splits one reading of the system clock into local date and time fields, taking the milliseconds
 * from that same reading.
 */
#include "input/clock.hpp"

#include <chrono>
#include <ctime>

namespace brevantis {

DateTimeValues system_date_and_time() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t secs = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&secs, &local);
  // The C calendar counts years from 1900 and months from 0. The UTC offset is in seconds, so 3600
  // becomes 60 minutes.
  return {local.tm_year + 1900,
          local.tm_mon + 1,
          local.tm_mday,
          static_cast<int32_t>(local.tm_gmtoff / 60),
          local.tm_hour,
          local.tm_min,
          local.tm_sec,
          static_cast<int32_t>(millis)};
}

}  // namespace brevantis
