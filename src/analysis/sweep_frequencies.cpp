// The frequencies of the analysis sweep.

#include "analysis/rwgcfr.hpp"

namespace brevantis {

int32_t sweep_count(float fstart, float fstop, float fstep) {
  // The 0.0001 lets a quotient left just below a whole number of steps count
  // as that number. The sum is truncated toward zero, so anything above -1
  // gives at least the start frequency; a quotient that is not a number, or
  // has no 32-bit value (a zero step, say), counts as negative.
  const float steps = (fstop - fstart) / fstep + 0.0001f;
  if (!(steps > -1.0f && steps < 2147483648.0f)) return 0;
  return static_cast<int32_t>(steps) + 1;
}

float sweep_frequency(float fstart, float fstep, int32_t ll) {
  // Computed afresh for each ll, so no rounding piles up along the sweep.
  return fstart + static_cast<float>(ll) * fstep;
}

}  // namespace brevantis
