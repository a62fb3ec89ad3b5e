#pragma once
// Independent runs (the frequencies of a sweep, the trials of a tolerance
// study) spread over threads. Every run writes only its own result, so what
// comes out does not depend on the number of threads or on which thread took
// which run.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace brevantis {

// The threads to use for count runs when asked for `threads` (0: every core):
// at least 1, never more than the runs.
int32_t worker_count(int32_t threads, std::size_t count);

// Calls job(run, worker) once for every run in [0, count), on up to `workers`
// threads (the caller's thread among them); worker is in [0, workers), so a
// job may keep scratch storage per worker. A thread the system will not start
// leaves its runs to the others.
void run_parallel(std::size_t count, int32_t workers, const std::function<void(std::size_t, int32_t)>& job);

}  // namespace brevantis
