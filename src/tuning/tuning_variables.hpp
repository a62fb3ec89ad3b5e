#pragma once
// The quantities the tuning may move, as one vector of inches: a diameter for
// each symmetric pair of positions (hole k and hole ntotal + 1 - k; the
// middle hole alone), then the common edge distance, then the common spacing.
// A frozen quantity keeps the starting coupler's values and has no entry.

#include <cstdint>
#include <vector>

#include "tuning/buildability.hpp"
#include "tuning/coupler.hpp"

namespace brevantis::tuning {

struct FreeQuantities {
  bool diameters = true;
  bool edge = true;
  bool spacing = true;
};

class TuningVariables {
 public:
  TuningVariables(const Coupler& start, FreeQuantities free);

  int32_t size() const { return size_; }
  // The vector of the coupler: the diameters of holes 1 to (ntotal + 1) / 2,
  // the edge distance and the spacing of hole 1.
  std::vector<double> values_of(const Coupler& c) const;
  // Sets the free quantities of c from v, symmetric diameters, every edge
  // distance, every spacing but the last (which stays 0).
  void apply(const std::vector<double>& v, Coupler& c) const;
  // The entry of v that moves the quantity of a hole, or -1 when it is frozen.
  int32_t index_of(Quantity q, int32_t hole) const;

 private:
  int32_t ntotal_ = 0;
  int32_t groups_ = 0;  // symmetric diameter groups
  int32_t first_diameter_ = -1, edge_ = -1, spacing_ = -1;
  int32_t size_ = 0;
};

}  // namespace brevantis::tuning
