#pragma once
// The input routine: runs the dialogue of the phase that iselect selects,
// fills the design state and the driver's variables, and returns.
//   0 (and any value but 1, 2, 3): the defaults file, then as 2;
//   2: a new design (banner, function, design data; in analysis every
//      question of that function);
//   3: the dimensional data and the storage question;
//   1: the analysis frequencies and material, and the storage question.
// iselect is left as it was, except -1 after a fault in the defaults file or
// the aperture dimension file.

#include "input/clock.hpp"
#include "state/design_state.hpp"
#include "state/driver_vars.hpp"
#include "text/channels.hpp"

namespace brevantis {

void tcinput(Channels& ch, DesignState& st, DriverVars& dv, const Clock& clock);

}  // namespace brevantis
