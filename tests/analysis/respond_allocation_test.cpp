// The sweep allocates nothing: every frequency of a long sweep runs on fixed
// storage. Counted by replacing the global allocation functions of this test
// program.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "analysis/rwgcfr.hpp"
#include "analysis/sweep_plan.hpp"

namespace {
// Counts the calls that reach the replaced operator new. The standard array form forwards to it by
// default, so array allocations are counted too.
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  // malloc(0) may return null, which would look like exhausted memory here, so a request for
  // nothing asks for one byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// Memory comes from malloc above, so both forms of delete must hand it back with free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace brevantis;

DesignState fifty_apertures(ApertureArray& d, ApertureArray& edge, ApertureArray& al) {
  DesignState st;
  st.blk3.a = 0.9f;
  st.blk3.b = 0.4f;
  st.blk3.t = 0.05f;
  st.blk3.pair = 1.0f;
  st.blk3.ntotal = kMaxApertures;
  st.blk2.res = 1.7f * 3.937008e-07f;
  st.blk2.sr = 125.0f * 1.0e-6f;
  for (int32_t k = 1; k <= kMaxApertures; ++k) {
    // No two diameters are equal, so there are no like apertures to share, while the sections all
    // have one length.
    d(k) = 0.1f + 0.002f * static_cast<float>(k);
    edge(k) = 0.2f;
    al(k) = k == kMaxApertures ? 0.0f : 0.4059f;
  }
  return st;
}

TEST(RespondAllocation, ALongSweepAllocatesNothing) {
  ApertureArray d, edge, al;
  DesignState st = fifty_apertures(d, edge, al);
  FrequencyResponse r;
  respond(st, d, edge, al, 8.2f, r);  // anything done once, before counting

  // The test framework allocates too, so the test compares two readings of the counter and not its
  // absolute value.
  const long before = allocations.load();
  for (int32_t ll = 0; ll < 200; ++ll) respond(st, d, edge, al, sweep_frequency(8.2f, 0.021f, ll), r);
  EXPECT_EQ(allocations.load() - before, 0);
  EXPECT_GT(r.row.coup, 0.0f);  // the sweep did run
}

TEST(RespondAllocation, PlanningAndAPlannedSweepAllocateNothing) {
  ApertureArray d, edge, al;
  const DesignState st = fifty_apertures(d, edge, al);
  FrequencyResponse r;
  // No warm-up call here: the plan and the first planned response fall inside the count.
  const long before = allocations.load();
  SweepPlan plan;
  plan_sweep(st, d, edge, al, plan);
  for (int32_t ll = 0; ll < 200; ++ll) respond(plan, sweep_frequency(8.2f, 0.021f, ll), r);
  EXPECT_EQ(allocations.load() - before, 0);
  EXPECT_GT(r.row.coup, 0.0f);
}

}  // namespace
