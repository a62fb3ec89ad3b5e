// The cost of the dimensional synthesis: solving the hole diameter of every
// aperture of a realistic design, and one evaluation of the aperture model
// with the wall thickness (what the frequency sweep pays per aperture and
// frequency).
//
// The design: a 50-aperture 20 dB Chebyshev coupler in WR-90 (0.9 by 0.4
// inch, wall 0.05 inch) over 8.2 to 12.4 GHz, at the edge distance for flat
// coupling, one hole or a pair per position.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "state/constants.hpp"
#include "state/design_state.hpp"
#include "state/driver_vars.hpp"
#include "state/guide_wavelength.hpp"
#include "synthesis/couplng.hpp"
#include "synthesis/cvcc.hpp"
#include "synthesis/hole.hpp"

namespace brevantis {
namespace {

constexpr int32_t kApertures = 50;

struct Design {
  Blk3 geometry;
  float lg0 = 0;
  std::vector<float> crp;  // corrected coupling of each aperture
};

Design chebyshev_design(float pair) {
  const float a = 0.9f;
  const float lc10 = 2.0f * a;
  const float lg1 = guide_wavelength(8.2f, lc10);
  const float lg2 = guide_wavelength(12.4f, lc10);
  Design design;
  design.lg0 = 4.0f * (0.5f * lg1 * lg2 / (lg1 + lg2));
  const float fg0 = speed * std::sqrt(1.0f / (design.lg0 * design.lg0) + 1.0f / (lc10 * lc10));
  const float r = fg0 / (speed / lc10);
  design.geometry.a = a;
  design.geometry.b = 0.4f;
  design.geometry.t = 0.05f;
  design.geometry.x = (a / pi) * std::atan(1.0f / std::sqrt(r * r - 1.0f));
  design.geometry.pair = pair;

  // The electrical synthesis: distribution, scaling to 20 dB, correction.
  CoefficientTable ar;
  cvcc(kApertures, lg1, lg2, ar, 1);
  ApertureArray arp;
  float total = 0;
  composite_step(ar, kApertures, 1, 0, 0, kApertures, arp, total);
  const float truekv = std::pow(10.0f, -(20.0f / 20.0f));
  float tot1 = 0;
  for (int32_t i = 1; i <= kApertures; ++i) {
    const float cr = arp(i) * truekv / total;
    tot1 = tot1 + std::atan(cr / std::sqrt(1.0f - cr * cr));
  }
  float corect = std::sin(tot1);
  corect = truekv - corect;
  corect = corect + truekv;
  for (int32_t i = 1; i <= kApertures; ++i) design.crp.push_back(arp(i) * corect / total);
  return design;
}

// The solver's search, step for step, counting the model evaluations. Used
// only to report evaluations per solve; checked against the solver itself.
struct Counted {
  float d2 = 0;
  int32_t evaluations = 0;
};

Counted counted_solve(const Blk3& g, float crp, float lg0) {
  Counted out;
  float xx = 0, by = 0, bz = 0;
  auto model = [&](float& cr, float d, int32_t itype) {
    ++out.evaluations;
    couplng(g, cr, d, xx, by, bz, lg0, itype);
  };
  const float cr = crp;
  float d1 = 0, a13 = 0, a13p = cr;
  float c = cr;
  float estimate = 0;
  {
    ++out.evaluations;
    couplng(g, c, estimate, xx, by, bz, lg0, 1);
  }
  float dp = estimate;
  float delta = 0.01f;
  d1 = estimate * (1.0f + delta);
  for (int32_t itype = 2; itype <= 3; ++itype) {
    for (int32_t step = 0; step < 200; ++step) {
      model(a13, d1, itype);
      if (std::fabs((a13 - cr) * (1.0f / cr)) < 0.01f) break;
      if (a13 < cr) {
        dp = d1;
        a13p = a13;
        d1 = d1 * (1.0f + delta);
      } else if (!(a13p < cr)) {
        dp = d1;
        a13p = a13;
        d1 = d1 / (1.0f + delta);
      } else {
        delta = delta / 2.0f;
        d1 = dp * (1.0f + delta);
      }
    }
    const float found = a13 == a13p ? dp : dp + ((d1 - dp) / (a13 - a13p)) * (cr - a13p);
    out.d2 = found;
    if (itype == 3 || g.t == 0.0f) break;
    d1 = found;
    model(a13, d1, 3);
    dp = d1;
    a13p = a13;
    delta = 0.1f;
    d1 = d1 * (1.0f + delta);
  }
  model(a13, out.d2, 3);
  return out;
}

void BM_HoleSolve(benchmark::State& state) {
  const Design design = chebyshev_design(static_cast<float>(state.range(0)));
  std::array<float, 3> d{};
  float xxp = 0, byp = 0, bzp = 0;

  int64_t evaluations = 0;
  for (float crp : design.crp) {
    const Counted counted = counted_solve(design.geometry, crp, design.lg0);
    if (hole(design.geometry, crp, d, xxp, byp, bzp, design.lg0) != HoleOutcome::realised || d[2] != counted.d2) {
      state.SkipWithError("the counted search differs from the solver");
      return;
    }
    evaluations += counted.evaluations;
  }

  for (auto _ : state) {
    for (float crp : design.crp) {
      benchmark::DoNotOptimize(hole(design.geometry, crp, d, xxp, byp, bzp, design.lg0));
      benchmark::DoNotOptimize(d);
    }
  }
  const auto solves = static_cast<double>(state.iterations()) * kApertures;
  state.counters["time_per_solve"] = benchmark::Counter(solves, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["evaluations_per_solve"] = static_cast<double>(evaluations) / kApertures;
}
BENCHMARK(BM_HoleSolve)->ArgName("pair")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// One aperture of the sweep at one frequency: the model with the wall.
void BM_CouplngWithWall(benchmark::State& state) {
  const Design design = chebyshev_design(1.0f);
  float cr = 0, xx = 0, by = 0, bz = 0;
  float d = 0.3f;
  for (auto _ : state) {
    couplng(design.geometry, cr, d, xx, by, bz, design.lg0, 3);
    benchmark::DoNotOptimize(cr);
    benchmark::DoNotOptimize(xx);
    benchmark::DoNotOptimize(by);
    benchmark::DoNotOptimize(bz);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CouplngWithWall)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace brevantis
