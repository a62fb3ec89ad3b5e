#pragma once
// Long work off the interpreter: it runs on a thread of its own while the
// calling thread, without the interpreter lock, looks for a signal every
// few hundredths of a second. On Ctrl-C the work is asked to stop (the flag
// it polls), waited for, and the signal's exception (KeyboardInterrupt)
// raised; the work's result is then dropped. Other threads of the
// interpreter run meanwhile.

#include <pybind11/pybind11.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <utility>

namespace brevantis::python {

inline constexpr std::chrono::milliseconds kSignalLook{20};

// work(stop) -> R, called once; R must be movable. Needs the interpreter
// lock on entry and holds it on return. tick() is called with the lock held
// at every look, so that it may write to Python's streams.
template <class Work, class Tick>
auto run_interruptibly(Work&& work, Tick&& tick) -> decltype(work(std::declval<const std::atomic<bool>&>())) {
  using Result = decltype(work(std::declval<const std::atomic<bool>&>()));
  std::atomic<bool> stop{false};
  bool interrupted = false;
  std::optional<Result> result;
  {
    pybind11::gil_scoped_release unlocked;
    std::future<Result> done = std::async(std::launch::async, [&] { return work(stop); });
    while (done.wait_for(kSignalLook) != std::future_status::ready) {
      pybind11::gil_scoped_acquire locked;
      if (PyErr_CheckSignals() != 0) {
        // The exception stays set on this thread until it is raised below.
        interrupted = true;
        stop = true;
        break;
      }
      tick();
    }
    done.wait();
    if (!interrupted) result.emplace(done.get());  // the work's own fault propagates
  }
  if (interrupted) throw pybind11::error_already_set();
  return std::move(*result);
}

template <class Work>
auto run_interruptibly(Work&& work) -> decltype(work(std::declval<const std::atomic<bool>&>())) {
  return run_interruptibly(std::forward<Work>(work), [] {});
}

}  // namespace brevantis::python
