// Telling the apertures and spacings of a coupler apart for the sweep.
// Values count as the same when their bits are: the model then sees exactly
// the arguments it would see for each aperture on its own.

#include "analysis/sweep_plan.hpp"

#include <bit>

namespace brevantis {

namespace {

constexpr int32_t kWithWall = 3;  // aperture model with the wall thickness

bool same(float p, float q) { return std::bit_cast<uint32_t>(p) == std::bit_cast<uint32_t>(q); }

// The first distinct aperture of diameter d at edge distance x, or the count
// of them when there is none yet.
int32_t find_aperture(const SweepPlan& plan, float d, float x) {
  int32_t i = 0;
  while (i < plan.apertures && !(same(plan.shape[i].d, d) && same(plan.shape[i].x, x))) ++i;
  return i;
}

}  // namespace

void plan_sweep(const DesignState& st, const ApertureArray& d, const ApertureArray& edge, const ApertureArray& al,
                SweepPlan& plan) {
  plan.geometry = st.blk3;
  plan.res = st.blk2.res;
  plan.sr = st.blk2.sr;
  const int32_t ntotal = st.blk3.ntotal;

  plan.apertures = 0;
  for (int32_t k = 1; k <= ntotal; ++k) {
    const int32_t found = find_aperture(plan, d(k), edge(k));
    if (found == plan.apertures) {
      Blk3 at = st.blk3;
      at.x = edge(k);
      shape_aperture(at, d(k), kWithWall, plan.shape[found]);
      ++plan.apertures;
    }
    plan.aperture_of[k - 1] = found;
  }

  plan.spacings = 0;
  for (int32_t k = 1; k < ntotal; ++k) {
    int32_t found = 0;
    while (found < plan.spacings && !same(plan.spacing[found], al(k))) ++found;
    if (found == plan.spacings) plan.spacing[plan.spacings++] = al(k);
    plan.spacing_of[k - 1] = found;
  }
}

void leave_last_edge_distance(DesignState& st, const ApertureArray& edge) {
  if (st.blk3.ntotal >= 1) st.blk3.x = edge(st.blk3.ntotal);
}

}  // namespace brevantis
