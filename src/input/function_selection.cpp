// The start of every design: date and time, the banner, and the choice of
// program function, analysis option and sub-option.

#include "input/function_selection.hpp"

#include "input/derived_values.hpp"
#include "input/owner_notice.hpp"

namespace brevantis {

void choose_function(Dialogue& q) {
  DesignState& st = q.st;
  const DateTimeValues values = q.clock();
  q.ch.write("(///,14X,'" OWNER_NOTICE "',/,14X,'  RF/Microwave Computer-Aided Engineering Software.')");
  // The stamp has to come before the next record, which prints the month, day and year from blk6.
  stamp_design(st.blk6, values);
  q.ch.write("(14X,'   Program: Brevantis (v. 1.0)   Date: ',I2,'/',I2,'/',I4)",
             {st.blk6.imon, st.blk6.iday, st.blk6.iyr});
  q.ch.write(
      "(/,9X,'This program performs Electrical SYNTHESIS, Dimensional SYNTHESIS',/,9X,"
      "'and Frequency ANALYSIS for Waveguide Multi-hole Topwall Couplers.')");

  q.ch.write(
      "(/,9X,'Please select a Program FUNCTION:'/,14X,' 1 = ANALYSIS  of Topwall Coupler Dimensions.',/,"
      "14X,'*2 = SYNTHESIS of Topwall Coupler Dimensions.')");
  q.ch.prompt("(9X,'Program FUNCTION selected = ')");
  int32_t k = q.menu();
  // Any answer but 1 or 2 falls to the starred choice, synthesis.
  st.blk4.ifunc = (k == 1 || k == 2) ? k : 2;

  // Cleared before the early return, so that a synthesis does not keep the option and sub-option
  // of an earlier analysis.
  st.blk4.iop = 0;
  st.blk4.isubop = 0;
  q.dv.icvcc = 0;
  if (st.blk4.ifunc == 2) return;

  st.blk5.type9 = "User-input";
  st.blk5.config1 = " User-input";
  st.blk5.syn = "Analysis ";
  q.dv.coup = 0;

  q.ch.write(
      "(/,9X,'Please select an Analysis OPTION:',/,14X,"
      "'*Option 1 : Analysis of Circuit Elements from Dimensions.',/,14X,"
      "' Option 2 : Frequency Analysis from Coupler Dimensions.')");
  q.ch.prompt("(9X,'Analysis OPTION selected = ')");
  k = q.menu();
  // The default here is option 1, so an answer of 0 or 7 leads to circuit elements.
  st.blk4.iop = (k == 1 || k == 2) ? k : 1;

  // Sub-option 2 is stored first and replaced only by a valid answer. tcinput later branches on
  // this value: 1 has the number of elements typed, 2 has the aperture file read.
  st.blk4.isubop = 2;
  if (st.blk4.iop == 1) {
    q.ch.write("(/,9X,'Select a SUBOPTION for Analysis of Circuit Elements:')");
  } else {
    q.ch.write("(/,9X,'Select a SUBOPTION for Frequency Analysis of your Coupler:')");
  }
  q.ch.write(
      "(14X,' Suboption 1 : User enters Aperture Dimensions.',/,14X,"
      "'*Suboption 2 : User enters Data Filename for Dimensions.')");
  q.ch.prompt("(9X,'SUBOPTION selected = ')");
  k = q.menu();
  if (k == 1 || k == 2) st.blk4.isubop = k;
}

}  // namespace brevantis
