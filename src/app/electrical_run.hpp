#pragma once
// The electrical synthesis: the coefficient distribution of the composite
// coupler, scaled to the midband coupling and corrected for the way the
// couplings of many apertures combine; the report on the console.

#include "state/design_state.hpp"
#include "state/driver_vars.hpp"
#include "text/channels.hpp"

namespace brevantis {

void electrical_run(Channels& ch, DesignState& st, DriverVars& dv);

}  // namespace brevantis
