// The composite list of the whole coupler from the weights of one array.
//
// Superimposed arrays are laid one after the other, each starting h =
// ceil(nholes/2) positions after the previous one; weights that fall on the
// same position add. Every entry is added to total the moment it is formed,
// in the order of the layout below, since the order changes the rounded sum.
//
// Positions outside the 50 entries of arp are counted but never written, and
// weights outside the table read as 0, so no input can reach memory that is
// not the list's (the dialogue keeps ntotal at 50 or less).

#include <algorithm>
#include <cstdint>
#include <limits>

#include "synthesis/cvcc.hpp"

namespace brevantis {
namespace {

bool in_list(int64_t i) { return i >= 1 && i <= kMaxApertures; }

class Composite {
 public:
  Composite(const CoefficientTable& ar, int32_t n, ApertureArray& arp, float& total)
      : ar_(ar), n_(n), arp_(arp), total_(total) {
    total_ = 0.0f;
  }

  // w_i: the weight of aperture i of one array.
  float weight(int64_t i) const {
    if (!in_list(i) || !in_list(n_)) return 0.0f;
    return ar_(static_cast<int32_t>(i), n_);
  }

  void place(int64_t position, float value) {
    if (!in_list(position)) return;
    arp_(static_cast<int32_t>(position)) = value;
    total_ = total_ + value;
  }

 private:
  const CoefficientTable& ar_;
  int32_t n_;
  ApertureArray& arp_;
  float& total_;
};

int32_t clamp_count(int64_t count) {
  return static_cast<int32_t>(std::clamp<int64_t>(count, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

int32_t composite_step(const CoefficientTable& ar, int32_t n, int32_t iconfig, int32_t nholes,
                       int32_t marrys, int32_t ntotal, ApertureArray& arp, float& total) {
  Composite list(ar, n, arp, total);

  if (iconfig == 1) {
    for (int32_t i = 1; i <= std::min(n, kMaxApertures); ++i) list.place(i, list.weight(i));
    return n;
  }

  const int64_t h = (static_cast<int64_t>(nholes) + 1) / 2;
  const int64_t q = nholes / 2;
  const bool odd = nholes % 2 != 0;

  // The two ends: the first half of the first array, the last half of the last.
  for (int64_t i = 1; i <= std::min<int64_t>(h, kMaxApertures); ++i) {
    list.place(i, list.weight(i));
    list.place(static_cast<int64_t>(ntotal) - i + 1, list.weight(nholes + 1 - i));
  }

  // The overlaps: the second half of one array on the first half of the
  // next, then the lone centre of the next array when nholes is odd.
  int64_t counter = h;
  for (int64_t overlap = 1; overlap <= static_cast<int64_t>(marrys) - 1; ++overlap) {
    const bool last = overlap == static_cast<int64_t>(marrys) - 1;
    if (counter > kMaxApertures) {
      // Past the end of the list nothing more is written: count the rest.
      const int64_t left = static_cast<int64_t>(marrys) - overlap;
      counter += left * std::max<int64_t>(q, 0) + (odd ? left - 1 : 0);
      break;
    }
    for (int64_t i = 1; i <= q; ++i) {
      if (counter >= kMaxApertures) {  // the rest of this overlap lies past the list
        counter += q - i + 1;
        break;
      }
      ++counter;
      list.place(counter, list.weight(i) + list.weight(i + h));
    }
    if (odd && !last) {
      ++counter;
      list.place(counter, list.weight(h));
    }
  }
  counter += h;
  return clamp_count(counter);
}

}  // namespace brevantis
