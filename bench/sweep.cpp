// The frequency response sweep of a 50-aperture coupler over 4201
// frequencies (see sweep_designs.hpp). The figure of merit is the time per
// aperture and frequency: a symmetric design models each distinct aperture
// once per frequency, a design whose apertures all differ shows the cost
// without that sharing. respond() of the design state plans the coupler
// afresh at every call, as one frequency on its own does.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "analysis/sweep_plan.hpp"
#include "sweep_designs.hpp"

namespace {

using namespace brevantis;
using namespace brevantis::bench;

void report_per_aperture_frequency(benchmark::State& state, int64_t frequencies) {
  const int64_t items = state.iterations() * frequencies * kApertures;
  state.SetItemsProcessed(items);
  state.counters["per_aperture_frequency"] =
      benchmark::Counter(static_cast<double>(items), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The console's sweep: the coupler planned once, then every frequency.
void sweep(benchmark::State& state, bool all_differ) {
  Coupler c(all_differ);
  FrequencyResponse r;
  for (auto _ : state) {
    SweepPlan plan;
    plan_sweep(c.st, c.d, c.edge, c.al, plan);
    for (int32_t ll = 0; ll < kFrequencies; ++ll) {
      respond(plan, sweep_frequency(kFstart, kFstep, ll), r);
      benchmark::DoNotOptimize(r.row);
    }
  }
  report_per_aperture_frequency(state, kFrequencies);
}

void BM_SweepSymmetric(benchmark::State& state) { sweep(state, false); }
BENCHMARK(BM_SweepSymmetric)->Unit(benchmark::kMillisecond);

void BM_SweepAllDiffer(benchmark::State& state) { sweep(state, true); }
BENCHMARK(BM_SweepAllDiffer)->Unit(benchmark::kMillisecond);

// One frequency through respond() of the design state, planning included.
void respond_one(benchmark::State& state, bool all_differ) {
  Coupler c(all_differ);
  FrequencyResponse r;
  for (auto _ : state) {
    respond(c.st, c.d, c.edge, c.al, 10.3f, r);
    benchmark::DoNotOptimize(r.row);
  }
  report_per_aperture_frequency(state, 1);
}

void BM_RespondOneFrequencySymmetric(benchmark::State& state) { respond_one(state, false); }
BENCHMARK(BM_RespondOneFrequencySymmetric)->Unit(benchmark::kMicrosecond);

void BM_RespondOneFrequencyAllDiffer(benchmark::State& state) { respond_one(state, true); }
BENCHMARK(BM_RespondOneFrequencyAllDiffer)->Unit(benchmark::kMicrosecond);

}  // namespace
