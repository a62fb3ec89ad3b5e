#pragma once
// The dimensional run: in synthesis the diameter of every aperture from its
// corrected coefficient, in analysis the coupling of every given aperture;
// in both the equivalent circuit at the design centre, the fit tests and the
// minimum length; the report on the console and, when istore = 1, in the
// dimensional report file. Returns the number of cautions.

#include <cstdint>

#include "state/design_state.hpp"
#include "state/driver_vars.hpp"
#include "text/channels.hpp"

namespace brevantis {

int32_t dimensional_run(Channels& ch, DesignState& st, DriverVars& dv);

}  // namespace brevantis
