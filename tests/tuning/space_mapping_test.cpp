// Space mapping checked where the answer is known: fine models made of the
// coarse model with a known shift of the diameters, or of the frequency
// scale, stand in for the solver, so the algorithm runs in seconds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/synthesised_coupler.hpp"
#include "tuning/space_mapping.hpp"

namespace brevantis::tuning {
namespace {

using brevantis::testing::wr90_20db_n7;

// 8.2 to 12.4 GHz in 0.2 GHz steps.
std::vector<float> band() { return Band{8.2f, 12.4f, 0.2f}.frequencies(); }

// The coarse model with every diameter larger by `shift` inches: what a
// solver whose holes couple like larger holes would give.
FineModel wider_holes(double shift, int32_t* calls = nullptr) {
  return [shift, calls](const Coupler& c, const std::vector<float>& f) -> std::optional<BandResponse> {
    if (calls != nullptr) ++*calls;
    Coupler shifted = c;
    for (int32_t k = 1; k <= c.st.blk3.ntotal; ++k) shifted.dia(k) = static_cast<float>(c.dia(k) + shift);
    return coarse_response(shifted, f);
  };
}

// The coarse model at frequencies scaled by `scale`: a coupler electrically
// larger than the model says.
FineModel scaled_frequencies(float scale) {
  return [scale](const Coupler& c, const std::vector<float>& f) -> std::optional<BandResponse> {
    std::vector<float> g;
    for (float x : f) g.push_back(x * scale);
    BandResponse r = coarse_response(c, g);
    r.f = f;
    return r;
  };
}

TEST(ParameterExtraction, FindsTheDesignThatGaveAResponse) {
  const Coupler start = wr90_20db_n7().coupler;
  const TuningVariables vars(start, FreeQuantities{});
  const std::vector<double> x0 = vars.values_of(start);
  std::vector<double> truth = x0;
  truth[0] += 0.002;  // the outer holes
  truth[2] += 0.003;
  truth[4] -= 0.006;  // the edge distance
  Coupler c = start;
  vars.apply(truth, c);
  const Extraction e = extract_parameters(start, vars, coarse_response(c, band()), x0);
  ASSERT_EQ(e.design.size(), truth.size());
  for (std::size_t i = 0; i < truth.size(); ++i) EXPECT_NEAR(e.design[i], truth[i], 2e-4) << i;
  EXPECT_LT(e.distance, 1e-3);
}

TEST(ParameterExtraction, DistanceWeighsTheIsolatedWave) {
  BandResponse a{{10.0f}, {0.1}, {0.001}, {0.0}};
  BandResponse b = a;
  b.isolated[0] = 0.002;  // 60 dB to 54 dB directivity
  BandResponse c = a;
  c.coupled[0] = 0.101;  // 0.09 dB of coupling
  EXPECT_NEAR(response_distance(b, a), 0.1, 1e-12);
  EXPECT_NEAR(response_distance(c, a), 0.01, 1e-12);
}

TEST(SpaceMapping, UndoesAKnownShiftOfTheDiameters) {
  const Coupler optimum = wr90_20db_n7().coupler;
  SpaceMappingSettings s;
  s.targets.coupling = 20.0f;
  s.targets.coupling_tolerance = 0.1f;  // the wider holes couple more than that
  int32_t calls = 0;
  const SpaceMappingResult r = space_map(optimum, band(), wider_holes(0.004, &calls), s);
  EXPECT_EQ(r.stop, SpaceMappingStop::closed);
  EXPECT_LE(calls, 4 + s.surrogate_budget);
  EXPECT_EQ(static_cast<int32_t>(r.steps.size()), calls);
  // The step that closed the mapping is the optimum with holes smaller by
  // the shift,
  std::size_t last = 0;
  for (std::size_t i = 0; i < r.steps.size(); ++i) {
    if (r.steps[i].accepted && !r.steps[i].surrogate) last = i;
  }
  const SpaceMappingStep& closed = r.steps[last];
  const TuningVariables vars(optimum, s.free);
  Coupler mapped = optimum;
  vars.apply(closed.fine_design, mapped);
  for (int32_t k = 1; k <= optimum.st.blk3.ntotal; ++k) EXPECT_NEAR(mapped.dia(k), optimum.dia(k) - 0.004, 3e-4) << k;
  // and its fine response is the optimum's coarse response.
  const BandResponse fine = *wider_holes(0.004)(mapped, band());
  EXPECT_LT(response_distance(fine, coarse_response(optimum, band())), 5e-3);
  EXPECT_GT(r.steps.front().mismatch, 10 * closed.mismatch);
  // The coupler delivered is the best measured: the coupling met, the
  // directivity no lower than any other step's that meets it.
  const SpaceMappingStep& best = r.steps[static_cast<std::size_t>(r.best)];
  EXPECT_TRUE(meets_targets(best.fine, s.targets));
  for (const SpaceMappingStep& step : r.steps) {
    if (meets_targets(step.fine, s.targets)) {
      EXPECT_GE(best.fine.worst_directivity, step.fine.worst_directivity);
    }
  }
}

TEST(SpaceMapping, BringsAScaledCouplerBackToTheModelsFigures) {
  const Coupler optimum = wr90_20db_n7().coupler;
  const BandMetrics wanted = metrics_of(coarse_response(optimum, band()));
  SpaceMappingSettings s;
  s.budget = 8;
  s.targets.coupling = wanted.mean_coupling;
  s.targets.coupling_tolerance = 0.05f;
  s.targets.flatness = wanted.flatness + 0.05f;
  const FineModel fine = scaled_frequencies(1.03f);
  const SpaceMappingResult r = space_map(optimum, band(), fine, s);
  ASSERT_GE(r.best, 0);
  const SpaceMappingStep& first = r.steps.front();
  const SpaceMappingStep& best = r.steps[static_cast<std::size_t>(r.best)];
  // The scaled coupler starts 0.1 dB low with its directivity 12 dB down;
  // the mapping brings it to the model's figures in a few fine runs.
  EXPECT_FALSE(meets_targets(first.fine, s.targets));
  EXPECT_EQ(r.stop, SpaceMappingStop::targets_met);
  EXPECT_TRUE(meets_targets(best.fine, s.targets));
  EXPECT_LT(best.mismatch, 0.5 * first.mismatch);
  EXPECT_GT(best.fine.worst_directivity, first.fine.worst_directivity + 6.0f);
  EXPECT_NEAR(best.fine.mean_coupling, wanted.mean_coupling, 0.05f);
  EXPECT_LE(static_cast<int32_t>(r.steps.size()), s.budget);
  EXPECT_TRUE(shortfalls(r.coupler, ShopLimits{}).empty());
}

// The model's optimum with its closest neighbours a web of min_web apart,
// and a fine model whose holes couple as smaller ones: the mapping must
// widen the holes, straight across that web. Its steps slide along the web
// (the spacing grows with the holes) instead of stopping at the first. The
// mapping cannot close (the fine optimum's spacing and holes together would
// break the web), but it gets nearer.
TEST(SpaceMapping, SlidesAlongAWebAtItsLimit) {
  Coupler optimum = wr90_20db_n7().coupler;
  const ShopLimits limits;
  double widest = 0;
  for (int32_t k = 1; k < optimum.st.blk3.ntotal; ++k) {
    widest = std::max(widest, 0.5 * (optimum.dia(k) + optimum.dia(k + 1)));
  }
  for (int32_t k = 1; k < optimum.st.blk3.ntotal; ++k) {
    optimum.al(k) = static_cast<float>(widest + limits.min_web + 1e-5);
  }
  ASSERT_TRUE(shortfalls(optimum, limits).empty());
  SpaceMappingSettings s;
  s.limits = limits;
  s.budget = 4;
  s.surrogate_budget = 0;
  s.targets.coupling_tolerance = 0.0f;  // never met: the mapping runs on
  const SpaceMappingResult r = space_map(optimum, band(), wider_holes(-0.004), s);
  ASSERT_GE(r.steps.size(), 2u);
  // The last accepted step, the mapping's nearest approach.
  std::size_t nearest = 0;
  for (std::size_t i = 0; i < r.steps.size(); ++i) {
    if (r.steps[i].accepted) nearest = i;
  }
  EXPECT_GT(nearest, 0u);
  EXPECT_LT(r.steps[nearest].mismatch, 0.75 * r.steps.front().mismatch);
  const TuningVariables vars(optimum, s.free);
  for (const SpaceMappingStep& step : r.steps) {
    Coupler c = optimum;
    vars.apply(step.fine_design, c);
    EXPECT_TRUE(shortfalls(c, limits).empty());
  }
  Coupler near = optimum;
  vars.apply(r.steps[nearest].fine_design, near);
  EXPECT_GT(near.al(1), optimum.al(1));
  EXPECT_GT(near.dia(4), optimum.dia(4));
}

TEST(SpaceMapping, StopsAtTheTargetsTheBudgetOrAStoppedSolver) {
  const Coupler optimum = wr90_20db_n7().coupler;
  SpaceMappingSettings s;
  s.targets.coupling = 20.0f;
  s.targets.coupling_tolerance = 1.0f;
  s.targets.directivity = 20.0f;
  // The optimum already meets loose targets in the fine model: one run.
  EXPECT_EQ(space_map(optimum, band(), wider_holes(0.004), s).stop, SpaceMappingStop::targets_met);
  s.targets.coupling_tolerance = 0.01f;
  s.surrogate_budget = 0;
  s.budget = 2;
  int32_t calls = 0;
  const SpaceMappingResult r = space_map(optimum, band(), wider_holes(0.02, &calls), s);
  EXPECT_EQ(r.stop, SpaceMappingStop::budget);
  EXPECT_EQ(calls, 2);
  // A solver stopped by the user after its first run: that run is kept.
  const FineModel wider = wider_holes(0.004);
  int32_t runs = 0;
  const FineModel stopped = [&](const Coupler& c, const std::vector<float>& f) -> std::optional<BandResponse> {
    if (++runs > 1) return std::nullopt;
    return wider(c, f);
  };
  s.budget = 5;
  const SpaceMappingResult v = space_map(optimum, band(), stopped, s);
  EXPECT_EQ(v.stop, SpaceMappingStop::stopped);
  EXPECT_EQ(v.steps.size(), 1u);
}

// The delivery: the least shortfall against the targets first, then the
// highest worst directivity (or, when flatness is sought, the least flatness).
TEST(SpaceMapping, DeliversTheBestCouplerMeasuredAgainstTheTargets) {
  auto figures = [](float mean, float least, float most, float directivity, float vswr) {
    BandMetrics m;
    m.mean_coupling = mean;
    m.least_coupling = least;
    m.most_coupling = most;
    m.flatness = most - least;
    m.worst_directivity = directivity;
    m.worst_vswr = vswr;
    return m;
  };
  const BandMetrics near_high = figures(20.05f, 19.6f, 20.4f, 45.0f, 1.02f);
  const BandMetrics near_low = figures(19.95f, 19.5f, 20.4f, 38.0f, 1.02f);
  const BandMetrics off_high = figures(20.6f, 20.1f, 21.1f, 52.0f, 1.02f);
  const BandMetrics flat_low = figures(20.0f, 19.8f, 20.2f, 36.0f, 1.02f);
  SpaceMappingTargets mean_only;
  mean_only.coupling = 20.0f;
  mean_only.coupling_tolerance = 0.3f;
  SpaceMappingTargets required = mean_only;
  required.coupling_limit = 0.45f;
  required.directivity = 40.0f;
  required.vswr = 1.05f;
  SpaceMappingTargets flat = mean_only;
  flat.flatness = 0.5f;
  struct Case {
    const char* what;
    std::vector<BandMetrics> measured;
    SpaceMappingTargets targets;
    int32_t best;
  } cases[] = {
      {"coupling met: the highest directivity", {near_low, off_high, near_high}, mean_only, 2},
      {"a higher directivity that misses the coupling loses", {off_high, near_low}, mean_only, 1},
      {"requirements: the one that meets all", {near_low, near_high, flat_low}, required, 1},
      {"none meets: the least shortfall (0.3 dB of mean and 0.65 dB of limit against 0.05 dB of limit and 2 dB "
       "of directivity)",
       {near_low, off_high}, required, 1},
      {"flatness sought: the flattest of those that meet", {near_high, flat_low}, flat, 1},
      {"equals: the earlier", {near_high, near_high}, mean_only, 0},
      {"nothing measured", {}, mean_only, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(best_measured(c.measured, c.targets), c.best) << c.what;
  // A reflection above the VSWR required is a shortfall in return loss.
  BandMetrics mismatched = near_high;
  mismatched.worst_vswr = 1.10f;
  EXPECT_NEAR(shortfall_db(mismatched, required), 32.256 - 26.444, 0.01);
  EXPECT_EQ(shortfall_db(near_high, required), 0.0);
}

// The surrogate's steps on the stand-in whose holes couple like wider ones:
// one mapping evaluation (at the optimum, 0.5 dB strong), then the model's
// change along the diameters' scale corrected to the full-wave result
// brings the mean coupling within its tolerance.
TEST(SpaceMapping, TheSurrogateTakesTheLastFractionOfTheCoupling) {
  const Coupler optimum = wr90_20db_n7().coupler;
  const BandMetrics model = metrics_of(coarse_response(optimum, band()));
  SpaceMappingSettings s;
  s.budget = 1;
  s.surrogate_budget = 2;
  s.targets.coupling = model.mean_coupling;
  s.targets.coupling_tolerance = 0.02f;
  int32_t calls = 0;
  const SpaceMappingResult r = space_map(optimum, band(), wider_holes(0.004, &calls), s);
  ASSERT_GE(r.steps.size(), 2u);
  EXPECT_FALSE(meets_targets(r.steps.front().fine, s.targets));
  EXPECT_GT(std::fabs(r.steps.front().fine.mean_coupling - model.mean_coupling), 0.2f);
  EXPECT_FALSE(r.steps.front().surrogate);
  EXPECT_TRUE(r.steps[1].surrogate);
  EXPECT_LE(calls, 1 + s.surrogate_budget);
  ASSERT_GE(r.best, 1);
  const SpaceMappingStep& best = r.steps[static_cast<std::size_t>(r.best)];
  EXPECT_TRUE(best.surrogate);
  EXPECT_NEAR(best.fine.mean_coupling, model.mean_coupling, 0.02f);
  EXPECT_TRUE(shortfalls(r.coupler, ShopLimits{}).empty());
  // Without its evaluations the mapping delivers what it measured.
  s.surrogate_budget = 0;
  EXPECT_EQ(space_map(optimum, band(), wider_holes(0.004), s).steps.size(), 1u);
}

// The coarse model with the coupling tilted across the band, `tilt` dB
// weaker at the top than at the bottom (stronger for a negative tilt): a
// metal whose coupling rises with frequency otherwise than the model's.
FineModel tilted_coupling(double tilt) {
  return [tilt](const Coupler& c, const std::vector<float>& f) -> std::optional<BandResponse> {
    BandResponse r = coarse_response(c, f);
    for (std::size_t k = 0; k < f.size(); ++k) {
      const double across = (f[k] - f.front()) / (f.back() - f.front());
      r.coupled[k] *= std::pow(10.0, -tilt * across / 20.0);
    }
    return r;
  };
}

// The surrogate's steps on the flatness, on the tilted stand-in (coupling
// 0.4 dB stronger at the top): the model's flattest coupler is some 0.4 dB
// less flat (0.25 dB) in the "metal"; the model's coupling
// corrected to that result at every frequency, tuned flat again, undoes the
// tilt (the edge distance turns the holes' slope), its directivity kept.
TEST(SpaceMapping, TheSurrogateFlattensWhatTheMetalTilts) {
  const Coupler synthesised = wr90_20db_n7().coupler;
  const Band b{8.2f, 12.4f, 0.2f};
  TuneSettings flat;
  flat.objective = TuneObjective::flatness;
  flat.target_coupling = 20.0f;
  flat.min_directivity = 40.0f;
  const TuneResult optimum = tune(synthesised, b, flat);
  ASSERT_TRUE(optimum.meets_constraints);
  SpaceMappingSettings s;
  s.budget = 1;
  s.surrogate_budget = 2;
  s.flatness_tuning = flat;
  s.band = b;
  s.targets.coupling = 20.0f;
  s.targets.coupling_tolerance = 0.3f;
  s.targets.flatness = optimum.after.flatness;
  const SpaceMappingResult r = space_map(optimum.coupler, band(), tilted_coupling(-0.4), s);
  ASSERT_GE(r.steps.size(), 2u);
  const SpaceMappingStep& first = r.steps.front();
  EXPECT_GT(first.fine.flatness, optimum.after.flatness + 0.2f);
  EXPECT_TRUE(r.steps[1].flattening);
  ASSERT_GE(r.best, 1);
  const SpaceMappingStep& best = r.steps[static_cast<std::size_t>(r.best)];
  EXPECT_TRUE(best.flattening);
  EXPECT_LT(best.fine.flatness, optimum.after.flatness + 0.05f)
      << first.fine.flatness << " " << best.fine.flatness << " " << optimum.after.flatness << " " << r.steps.size();
  EXPECT_GE(best.fine.worst_directivity, first.fine.worst_directivity - 0.01f);
  EXPECT_TRUE(shortfalls(r.coupler, ShopLimits{}).empty());
  // Without flatness sought there are no such steps.
  s.targets.flatness.reset();
  for (const SpaceMappingStep& step : space_map(optimum.coupler, band(), tilted_coupling(-0.4), s).steps) {
    EXPECT_FALSE(step.flattening);
  }
}

}  // namespace
}  // namespace brevantis::tuning
