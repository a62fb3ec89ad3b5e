#pragma once
// The couplers the sweep benchmarks analyse, over 8.2 to 12.4 GHz in 1 MHz
// steps (4201 frequencies), in WR-90 (0.9 by 0.4 inch, wall 0.05 inch) with
// aluminium walls of 125 micro-inch roughness:
//   symmetric:  the program's own 20 dB, 50-aperture Chebyshev synthesis
//               (pairs of holes at 0.2016 inch from the side wall, 0.4059
//               inch apart), as its dimensional report lists it: 25 distinct
//               apertures, each used twice;
//   all differ: the same diameters with the edge distance and the spacing
//               nudged at every aperture, so that no two apertures and no two
//               sections are alike.
// bench/fifty_apertures.dat holds the symmetric design as an aperture
// dimension file, for timing the whole export.

#include <array>
#include <cstdint>

#include "analysis/rwgcfr.hpp"
#include "state/design_state.hpp"
#include "state/driver_vars.hpp"

namespace brevantis::bench {

inline constexpr int32_t kApertures = 50;
inline constexpr int32_t kFrequencies = 4201;
inline constexpr float kFstart = 8.2f, kFstep = 0.001f;

// Diameters of apertures 1 to 25 (inches); 26 to 50 mirror them.
inline constexpr std::array<float, 25> kHalfDiameters{
    0.0096f, 0.0114f, 0.0133f, 0.0156f, 0.0181f, 0.0212f, 0.0248f, 0.0291f, 0.0342f,
    0.0404f, 0.0478f, 0.0565f, 0.0668f, 0.0787f, 0.0923f, 0.1073f, 0.1236f, 0.1407f,
    0.1579f, 0.1747f, 0.1901f, 0.2035f, 0.2142f, 0.2217f, 0.2255f};

struct Coupler {
  DesignState st;
  ApertureArray d, edge, al;

  explicit Coupler(bool all_differ) {
    st.blk3.a = 0.9f;
    st.blk3.b = 0.4f;
    st.blk3.t = 0.05f;
    st.blk3.pair = 2.0f;
    st.blk3.ntotal = kApertures;
    st.blk2.res1 = 4.0f;
    st.blk2.res = st.blk2.res1 * 3.937008e-07f;
    st.blk2.sr1 = 125.0f;
    st.blk2.sr = st.blk2.sr1 * 1.0e-6f;
    for (int32_t k = 1; k <= kApertures; ++k) {
      const int32_t half = k <= 25 ? k : kApertures + 1 - k;
      const float nudge = all_differ ? 0.0001f * static_cast<float>(k) : 0.0f;
      d(k) = kHalfDiameters[static_cast<std::size_t>(half - 1)];
      edge(k) = 0.2016f + nudge;
      al(k) = k < kApertures ? 0.4059f + nudge : 0.0f;
    }
  }
};

}  // namespace brevantis::bench
