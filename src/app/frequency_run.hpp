#pragma once
// The frequency analysis run: heading, the response table of the sweep, the
// material, the quarter wavelength, the minimum length; on the console and,
// when istor1 = 1, in the frequency analysis report file.

#include "state/design_state.hpp"
#include "state/driver_vars.hpp"
#include "text/channels.hpp"

namespace brevantis {

void frequency_run(Channels& ch, DesignState& st, DriverVars& dv);

}  // namespace brevantis
