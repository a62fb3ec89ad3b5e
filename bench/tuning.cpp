// The tuning's costs on the 20 dB, N = 7 WR-90 coupler the console
// synthesises, judged at 85 frequencies (8.2 to 12.4 GHz in 0.05 GHz steps):
// one band analysis, one directivity tuning on one core, and 1000 tolerance
// trials on one core and on all.

#include <benchmark/benchmark.h>

#include "support/synthesised_coupler.hpp"
#include "tuning/tolerance.hpp"
#include "tuning/tune.hpp"

namespace {

using namespace brevantis;

const testing::SynthesisedCoupler& start() {
  static const testing::SynthesisedCoupler s = testing::wr90_20db_n7();
  return s;
}

void BM_BandAnalysis(benchmark::State& state) {
  tuning::Coupler c = start().coupler;
  const std::vector<float> f = testing::wr90_band().frequencies();
  std::vector<tuning::BandPoint> points;
  for (auto _ : state) {
    tuning::analyse_band(c, f, points);
    benchmark::DoNotOptimize(points.data());
  }
}
BENCHMARK(BM_BandAnalysis)->Unit(benchmark::kMicrosecond);

void BM_TuneDirectivityOneCore(benchmark::State& state) {
  tuning::TuneSettings t;
  t.target_coupling = start().coupling;
  t.threads = 1;
  int64_t analyses = 0;
  for (auto _ : state) {
    const tuning::TuneResult r = tuning::tune(start().coupler, testing::wr90_band(), t);
    analyses = r.analyses;
    benchmark::DoNotOptimize(r.after);
  }
  state.counters["analyses"] = static_cast<double>(analyses);
}
BENCHMARK(BM_TuneDirectivityOneCore)->Unit(benchmark::kMillisecond);

void BM_ThousandToleranceTrials(benchmark::State& state) {
  tuning::Tolerances tol;
  tol.diameter = 0.0005;
  tol.trials = 1000;
  for (auto _ : state) {
    const tuning::ToleranceSpread s =
        tuning::tolerance_spread(start().coupler, testing::wr90_band(), tol, static_cast<int32_t>(state.range(0)));
    benchmark::DoNotOptimize(s.worst_directivity);
  }
}
// Threads: 1, and 0 for every core.
BENCHMARK(BM_ThousandToleranceTrials)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
