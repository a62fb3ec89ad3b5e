#include "analysis/rwgcfr.hpp"
#include "tuning/coupler.hpp"

namespace brevantis::tuning {

std::vector<float> Band::frequencies() const {
  std::vector<float> f;
  const int32_t count = sweep_count(fstart, fstop, fstep);
  for (int32_t ll = 0; ll < count; ++ll) f.push_back(sweep_frequency(fstart, fstep, ll));
  return f;
}

}  // namespace brevantis::tuning
