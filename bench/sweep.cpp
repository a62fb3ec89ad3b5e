// The frequency response sweep of a realistic coupler: 50 apertures in a
// WR-90 guide (0.9 by 0.4 inch, wall 0.05 inch, one row at 0.2 inch from the
// side wall, quarter-wave spacing for 10.3 GHz), copper walls, swept over
// 8.2 to 12.4 GHz in 1 MHz steps. The figure of merit is the time per
// aperture and frequency; nearly all of it is the aperture model.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "analysis/rwgcfr.hpp"
#include "state/constants.hpp"

namespace {

using namespace brevantis;

constexpr int32_t kApertures = 50;
constexpr int32_t kFrequencies = 4201;  // 8.2 to 12.4 GHz in 1 MHz steps
constexpr float kFstart = 8.2f, kFstep = 0.001f;

struct Coupler {
  DesignState st;
  ApertureArray d, edge, al;

  Coupler() {
    st.blk3.a = 0.9f;
    st.blk3.b = 0.4f;
    st.blk3.t = 0.05f;
    st.blk3.pair = 1.0f;
    st.blk3.ntotal = kApertures;
    st.blk2.res1 = 1.7f;
    st.blk2.res = st.blk2.res1 * 3.937008e-07f;
    st.blk2.sr1 = 32.0f;
    st.blk2.sr = st.blk2.sr1 * 1.0e-6f;
    for (int32_t k = 1; k <= kApertures; ++k) {
      // Diameters taper from 0.1 inch at the ends to 0.2 inch in the middle.
      d(k) = 0.1f + 0.1f * std::sin(pi * (static_cast<float>(k) - 0.5f) / static_cast<float>(kApertures));
      edge(k) = 0.2f;
      al(k) = k < kApertures ? 0.4059f : 0.0f;
    }
  }
};

void report_per_aperture_frequency(benchmark::State& state, int64_t frequencies) {
  const int64_t items = state.iterations() * frequencies * kApertures;
  state.SetItemsProcessed(items);
  state.counters["per_aperture_frequency"] =
      benchmark::Counter(static_cast<double>(items), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SweepXBand(benchmark::State& state) {
  Coupler c;
  FrequencyResponse r;
  for (auto _ : state) {
    for (int32_t ll = 0; ll < kFrequencies; ++ll) {
      respond(c.st, c.d, c.edge, c.al, sweep_frequency(kFstart, kFstep, ll), r);
      benchmark::DoNotOptimize(r.row);
    }
  }
  report_per_aperture_frequency(state, kFrequencies);
}
BENCHMARK(BM_SweepXBand)->Unit(benchmark::kMillisecond);

void BM_RespondOneFrequency(benchmark::State& state) {
  Coupler c;
  FrequencyResponse r;
  for (auto _ : state) {
    respond(c.st, c.d, c.edge, c.al, 10.3f, r);
    benchmark::DoNotOptimize(r.row);
  }
  report_per_aperture_frequency(state, 1);
}
BENCHMARK(BM_RespondOneFrequency)->Unit(benchmark::kMicrosecond);

}  // namespace
