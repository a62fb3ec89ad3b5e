#include "tuning/tuning_variables.hpp"

namespace brevantis::tuning {

TuningVariables::TuningVariables(const Coupler& start, FreeQuantities free)
    : ntotal_(start.st.blk3.ntotal), groups_((start.st.blk3.ntotal + 1) / 2) {
  if (free.diameters && ntotal_ > 0) {
    first_diameter_ = size_;
    size_ += groups_;
  }
  if (free.edge && ntotal_ > 0) edge_ = size_++;
  // A single hole has no spacing.
  if (free.spacing && ntotal_ > 1) spacing_ = size_++;
}

std::vector<double> TuningVariables::values_of(const Coupler& c) const {
  std::vector<double> v(static_cast<std::size_t>(size_));
  if (first_diameter_ >= 0) {
    for (int32_t g = 1; g <= groups_; ++g) v[static_cast<std::size_t>(first_diameter_ + g - 1)] = c.dia(g);
  }
  if (edge_ >= 0) v[static_cast<std::size_t>(edge_)] = c.edge(1);
  if (spacing_ >= 0) v[static_cast<std::size_t>(spacing_)] = c.al(1);
  return v;
}

void TuningVariables::apply(const std::vector<double>& v, Coupler& c) const {
  if (first_diameter_ >= 0) {
    for (int32_t g = 1; g <= groups_; ++g) {
      const float d = static_cast<float>(v[static_cast<std::size_t>(first_diameter_ + g - 1)]);
      c.dia(g) = d;
      c.dia(ntotal_ + 1 - g) = d;
    }
  }
  if (edge_ >= 0) {
    const float x = static_cast<float>(v[static_cast<std::size_t>(edge_)]);
    for (int32_t k = 1; k <= ntotal_; ++k) c.edge(k) = x;
  }
  if (spacing_ >= 0) {
    const float s = static_cast<float>(v[static_cast<std::size_t>(spacing_)]);
    for (int32_t k = 1; k < ntotal_; ++k) c.al(k) = s;
  }
}

int32_t TuningVariables::index_of(Quantity q, int32_t hole) const {
  switch (q) {
    case Quantity::diameter: {
      if (first_diameter_ < 0) return -1;
      const int32_t g = hole <= groups_ ? hole : ntotal_ + 1 - hole;
      return first_diameter_ + g - 1;
    }
    case Quantity::edge: return edge_;
    case Quantity::spacing: return hole < ntotal_ ? spacing_ : -1;
  }
  return -1;
}

}  // namespace brevantis::tuning
