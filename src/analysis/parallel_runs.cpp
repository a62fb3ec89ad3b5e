#include "analysis/parallel_runs.hpp"

#include "analysis/usable_cores.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace brevantis {

int32_t worker_count(int32_t threads, std::size_t count) {
  int32_t n = threads;
  if (n <= 0) n = usable_cores();
  if (static_cast<std::size_t>(n) > count) n = static_cast<int32_t>(std::max<std::size_t>(count, 1));
  return n;
}

void run_parallel(std::size_t count, int32_t workers, const std::function<void(std::size_t, int32_t)>& job) {
  if (workers <= 1 || count <= 1) {
    for (std::size_t i = 0; i < count; ++i) job(i, 0);
    return;
  }
  std::atomic<std::size_t> next{0};
  // The first fault of any run (out of memory, say) ends the others' work
  // and reaches the caller as if the runs had been made on its own thread.
  std::exception_ptr fault;
  std::mutex fault_lock;
  auto work = [&](int32_t worker) {
    try {
      for (std::size_t i = next++; i < count; i = next++) job(i, worker);
    } catch (...) {
      const std::lock_guard<std::mutex> hold(fault_lock);
      if (!fault) fault = std::current_exception();
      next = count;
    }
  };
  {
    std::vector<std::jthread> others;  // joined when they go, whatever happens here
    others.reserve(static_cast<std::size_t>(workers - 1));
    for (int32_t w = 1; w < workers; ++w) {
      try {
        others.emplace_back(work, w);
      } catch (const std::system_error&) {
        break;  // the threads already started and this one share the rest
      }
    }
    work(0);
  }
  if (fault) std::rethrow_exception(fault);
}

}  // namespace brevantis
