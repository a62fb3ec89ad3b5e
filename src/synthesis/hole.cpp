// The hole diameter solver.
//
// A closed-form first estimate from the small-hole model, a search with the
// full model for a wall of no thickness, then, for a wall with thickness, a
// second search with the thickness included. Each search steps the diameter
// by a relative amount, halves the step each time an upward step carries the
// coupling past the target, stops when the coupling is within 1 % of the
// target and ends with a linear interpolation between the point reached and
// the previous one.
//
// Targets the model cannot reach make the search step forever. Each search
// phase is therefore bounded to kMaxSearchSteps evaluations: a reachable
// target takes a few tens (the estimate is within a few per cent of the
// no-thickness diameter and the thickness phase starts with 10 % steps), so
// 200 steps lie far beyond any real search, while 200 steps of 1 % already
// span a factor 7 in diameter (over 300 in coupling). The search also gives
// up at once on a diameter or a coupling that is not a positive finite
// number, so the model is never evaluated at such a diameter.
//
// Unreachable: d[0] keeps the first estimate as computed, d[1] the
// no-thickness diameter when that phase ended (otherwise not a number), and
// d[2] and the circuit are not a number: there is no design to report.

#include "synthesis/hole.hpp"

#include <cmath>
#include <limits>

#include "synthesis/couplng.hpp"

namespace brevantis {
namespace {

constexpr int32_t kMaxSearchSteps = 200;
constexpr float kNotANumber = std::numeric_limits<float>::quiet_NaN();

bool usable_diameter(float d) { return std::isfinite(d) && d > 0.0f; }

// One search phase: the diameter being tried, the previous point (dp, a13p)
// and the relative step.
struct Search {
  float d1 = 0.0f;
  float a13 = 0.0f;
  float dp = 0.0f;
  float a13p = 0.0f;
  float delta = 0.0f;
};

// Steps until the coupling at d1 is within the tolerance of the target cr.
// False when the phase cannot end.
bool converge(const Blk3& geometry, float cr, float test, float lg0, int32_t itype, Search& s) {
  float xx = 0.0f;
  float by = 0.0f;
  float bz = 0.0f;
  for (int32_t step = 0; step < kMaxSearchSteps; ++step) {
    if (!usable_diameter(s.d1)) return false;
    float d1 = s.d1;
    couplng(geometry, s.a13, d1, xx, by, bz, lg0, itype);
    if (!std::isfinite(s.a13)) return false;

    const float temp = std::fabs((s.a13 - cr) * (1.0f / cr));
    if (temp < test) return true;

    if (s.a13 < cr) {  // too little coupling: step up
      s.dp = s.d1;
      s.a13p = s.a13;
      s.d1 = s.d1 * (1.0f + s.delta);
    } else if (!(s.a13p < cr)) {  // too strong, and so was the previous point: step down
      s.dp = s.d1;
      s.a13p = s.a13;
      s.d1 = s.d1 / (1.0f + s.delta);
    } else {  // passed the target: back to the point below it, half the step
      s.delta = s.delta / 2.0f;
      s.d1 = s.dp * (1.0f + s.delta);
    }
  }
  return false;
}

// The diameter between the last two points at which the coupling is cr. Two
// equal couplings leave no line to follow (the formula would give 0/0); both
// points are then within the tolerance, and the previous one is taken, as the
// formula gives when the first step lands next to the target.
float interpolate(const Search& s, float cr) {
  if (s.a13 == s.a13p) return s.dp;
  return s.dp + ((s.d1 - s.dp) / (s.a13 - s.a13p)) * (cr - s.a13p);
}

HoleOutcome unreachable(std::array<float, 3>& d, float& xxp, float& byp, float& bzp) {
  d[2] = kNotANumber;
  xxp = kNotANumber;
  byp = kNotANumber;
  bzp = kNotANumber;
  return HoleOutcome::unreachable;
}

}  // namespace

HoleOutcome hole(const Blk3& geometry, float crp, std::array<float, 3>& d, float& xxp, float& byp,
                 float& bzp, float lg0) {
  d = {0.0f, 0.0f, 0.0f};
  float cr = crp;
  const float test = 0.01f;

  // First estimate; the search starts from (d[0], cr).
  Search s;
  s.a13p = cr;
  couplng(geometry, cr, s.d1, xxp, byp, bzp, lg0, 1);
  s.dp = s.d1;
  d[0] = s.d1;
  d[1] = kNotANumber;
  if (!usable_diameter(d[0])) return unreachable(d, xxp, byp, bzp);

  // Wall of no thickness.
  s.delta = 0.01f;
  s.d1 = d[0] * (1.0f + s.delta);
  if (!converge(geometry, cr, test, lg0, 2, s)) return unreachable(d, xxp, byp, bzp);
  d[1] = interpolate(s, cr);
  if (!usable_diameter(d[1])) return unreachable(d, xxp, byp, bzp);

  if (geometry.t == 0.0f) {
    d[2] = d[1];
  } else {
    // With the wall thickness, from the no-thickness diameter in 10 % steps.
    s.d1 = d[1];
    couplng(geometry, s.a13, s.d1, xxp, byp, bzp, lg0, 3);
    if (!std::isfinite(s.a13)) return unreachable(d, xxp, byp, bzp);
    s.dp = s.d1;
    s.a13p = s.a13;
    s.delta = 0.1f;
    s.d1 = s.d1 * (1.0f + s.delta);
    if (!converge(geometry, cr, test, lg0, 3, s)) return unreachable(d, xxp, byp, bzp);
    d[2] = interpolate(s, cr);
    if (!usable_diameter(d[2])) return unreachable(d, xxp, byp, bzp);
  }

  // The circuit of the final diameter; the coupling found there is not kept.
  float d1 = d[2];
  float a13 = 0.0f;
  couplng(geometry, a13, d1, xxp, byp, bzp, lg0, 3);
  return HoleOutcome::realised;
}

}  // namespace brevantis
