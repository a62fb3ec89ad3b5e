// Runs spread over threads: a fault on any thread (out of memory) reaches
// the caller as an exception rather than ending the program, and the
// threads asked for by default are those the affinity mask allows.
#include "analysis/parallel_runs.hpp"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <new>
#include <stdexcept>
#include <thread>

#include "analysis/usable_cores.hpp"

namespace brevantis {
namespace {

TEST(ParallelRuns, AFaultOnAnyThreadReachesTheCaller) {
  for (const int32_t workers : {1, 2, 4}) {
    for (const std::size_t failing : {std::size_t{0}, std::size_t{37}, std::size_t{99}}) {
      std::atomic<int> made{0};
      EXPECT_THROW(run_parallel(100, workers,
                                [&](std::size_t run, int32_t) {
                                  if (run == failing) throw std::bad_alloc();
                                  ++made;
                                }),
                   std::bad_alloc)
          << workers << " workers, run " << failing;
      EXPECT_LT(made.load(), 100);
    }
  }
  std::atomic<int> made{0};
  run_parallel(100, 4, [&](std::size_t, int32_t) { ++made; });
  EXPECT_EQ(made.load(), 100);
}

// In a child held to one core, as taskset -c 0 holds a program.
TEST(ParallelRuns, TheDefaultThreadsFollowTheAffinityMask) {
  cpu_set_t mine;
  ASSERT_EQ(sched_getaffinity(0, sizeof mine, &mine), 0);
  EXPECT_EQ(usable_cores(), CPU_COUNT(&mine));
  int first = 0;
  while (!CPU_ISSET(first, &mine)) ++first;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0) _exit(3);
    _exit(usable_cores() == 1 && worker_count(0, 100) == 1 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace brevantis
