#pragma once
// The main driver: the walk from one design to the next through the input
// routine's phases, the three runs and the operation menus.

#include "input/clock.hpp"
#include "state/design_state.hpp"
#include "state/driver_vars.hpp"
#include "text/channels.hpp"

namespace brevantis {

void brevantis_main(Channels& ch, DesignState& st, DriverVars& dv, const Clock& clock);

}  // namespace brevantis
