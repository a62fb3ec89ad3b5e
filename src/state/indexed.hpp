#pragma once
// Arrays indexed from 1, as every aperture list of the program is counted from
// the input end of the coupler. An index outside the array stops the program
// rather than touch memory that is not the array's.

#include <array>
#include <cstdint>
#include <cstdlib>

namespace brevantis {

[[noreturn]] inline void index_out_of_range() { std::abort(); }

template <class T, int N>
struct Indexed {
  std::array<T, N> v{};

  T& operator()(int32_t i) {
    if (i < 1 || i > N) index_out_of_range();
    return v[static_cast<std::size_t>(i - 1)];
  }
  const T& operator()(int32_t i) const {
    if (i < 1 || i > N) index_out_of_range();
    return v[static_cast<std::size_t>(i - 1)];
  }
  static constexpr int32_t size() { return N; }
};

template <class T, int R, int C>
struct Indexed2 {
  std::array<T, static_cast<std::size_t>(R) * C> v{};

  T& operator()(int32_t r, int32_t c) {
    if (r < 1 || r > R || c < 1 || c > C) index_out_of_range();
    return v[static_cast<std::size_t>(c - 1) * R + static_cast<std::size_t>(r - 1)];
  }
  const T& operator()(int32_t r, int32_t c) const {
    if (r < 1 || r > R || c < 1 || c > C) index_out_of_range();
    return v[static_cast<std::size_t>(c - 1) * R + static_cast<std::size_t>(r - 1)];
  }
};

}  // namespace brevantis
