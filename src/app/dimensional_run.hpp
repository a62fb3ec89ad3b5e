#pragma once
// The dimensional run: in synthesis the diameter of every aperture from its
// corrected coefficient, in analysis the coupling of every given aperture;
// in both the equivalent circuit at the design centre, the fit tests and the
// minimum length; the report on the console and, when istore = 1, in the
// dimensional report file. Returns the number of cautions.

#include <array>
#include <cstdint>

#include "state/design_state.hpp"
#include "state/driver_vars.hpp"
#include "text/channels.hpp"

namespace brevantis {

// What the layout tests of one run found.
struct DimensionalCautions {
  int32_t ierror = 0;   // half the diameter beyond the edge distance
  int32_t ieror = 0;    // diameters overlapping the spacing to the previous aperture
  int32_t ieror1 = 0;   // a pair's two holes overlapping across the guide
  int32_t iunreal = 0;  // couplings that no diameter realises
  std::array<int32_t, kMaxApertures> unrealised{};  // their hole numbers, the first iunreal entries
  int32_t total() const { return ierror + ieror + ieror1 + iunreal; }
};

// When `found` is given it receives the cautions one by one.
int32_t dimensional_run(Channels& ch, DesignState& st, DriverVars& dv, DimensionalCautions* found = nullptr);

}  // namespace brevantis
