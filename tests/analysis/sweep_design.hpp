#pragma once
// Guides and aperture rows shared by the sweep tests: an X-band (WR-90)
// guide with a thin common wall, and helpers that fill the aperture arrays.

#include <cstdint>
#include <initializer_list>

#include "state/design_state.hpp"
#include "state/driver_vars.hpp"

namespace brevantis::testing {

inline DesignState wr90(int32_t ntotal, float pair = 1.0f, float res1 = 0.0f, float sr1 = 0.0f) {
  DesignState st;
  st.blk3.a = 0.9f;
  st.blk3.b = 0.4f;
  st.blk3.t = 0.05f;
  st.blk3.pair = pair;
  st.blk3.ntotal = ntotal;
  st.blk2.res1 = res1;
  st.blk2.res = res1 * 3.937008e-07f;
  st.blk2.sr1 = sr1;
  st.blk2.sr = sr1 * 1.0e-6f;
  return st;
}

inline ApertureArray fill(std::initializer_list<float> values) {
  ApertureArray out;
  int32_t k = 1;
  for (float v : values) out(k++) = v;
  return out;
}

// A ten-hole row at quarter-wave spacing for 10.3 GHz, largest in the middle.
struct TenHoleRow {
  ApertureArray d = fill({0.10f, 0.12f, 0.14f, 0.155f, 0.165f, 0.165f, 0.155f, 0.14f, 0.12f, 0.10f});
  ApertureArray edge = fill({0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f});
  ApertureArray al = fill({0.4059f, 0.4059f, 0.4059f, 0.4059f, 0.4059f, 0.4059f, 0.4059f, 0.4059f, 0.4059f, 0.0f});
};

}  // namespace brevantis::testing
