#pragma once
// The cores this process may run on: those of its CPU affinity mask
// (taskset, a container's cpuset), not every core of the machine, so that
// threads and the estimates made from them follow what the system allows.

#include <cstdint>

namespace brevantis {

// At least 1.
int32_t usable_cores();

}  // namespace brevantis
