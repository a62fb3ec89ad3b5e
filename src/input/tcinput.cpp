/*
 * Routes one call of the input routine to the dialogue for iselect. All phases share one Dialogue,
 * built afresh per call around the caller's state, so answers outlive the call only through that
 * state.
 */
#include "input/tcinput.hpp"

#include "input/analysis_frequency.hpp"
#include "input/aperture_file.hpp"
#include "input/defaults_file.hpp"
#include "input/design_data.hpp"
#include "input/dialogue.hpp"
#include "input/dimensional_data.hpp"
#include "input/function_selection.hpp"
#include "input/report_storage.hpp"

namespace brevantis {

namespace {

void new_design(Dialogue& q) {
  choose_function(q);
  if (q.st.blk4.ifunc == 2) {
    design_data(q);
    return;
  }
  if (q.st.blk4.isubop == 1) {
    q.ch.write("(/,9X,'Please enter the following Design Data:')");
    number_of_elements(q);
  } else if (!read_aperture_file(q)) {
    return;
  }
  // The width comes before the dimensional data, whose height, wall and edge answers are checked
  // against A.
  guide_width(q);
  dimensional_data(q, false);
}

}  // namespace

void tcinput(Channels& ch, DesignState& st, DriverVars& dv, const Clock& clock) {
  Dialogue q{ch, st, dv, clock};
  switch (st.blk4.iselect) {
    case 1:
      analysis_frequencies(q);
      store_frequency_report(q);
      return;
    case 2:
      new_design(q);
      return;
    case 3:
      dimensional_data(q, true);
      return;
    default:
      if (read_defaults_file(q)) new_design(q);
      return;
  }
}

}  // namespace brevantis
