#include "app/driver.hpp"

#include "app/dimensional_run.hpp"
#include "app/electrical_run.hpp"
#include "app/frequency_run.hpp"
#include "input/tcinput.hpp"

namespace brevantis {

namespace {

constexpr const char* kM1 =
    "(/,6X,'Waveguide Topwall Coupler calculations completed.',/,6X,'Select next OPERATION:',/,11X,"
    "'1. Calculate Aperture DIMENSIONS.',/,11X,'2. Design a NEW Coupler.',/,10X,"
    "'*3. EXIT to operating system.')";
constexpr const char* kM2 =
    "(/,6X,'Waveguide Topwall Coupler calculations completed.',/,6X,'Select next OPERATION:',/,11X,"
    "'1. Perform FREQUENCY ANALYSIS.',/,11X,'2. Design a NEW Coupler.',/,11X,"
    "'3. Change DIMENSIONAL DATA and Re-run.',/,10X,'*4. EXIT to operating system.')";
constexpr const char* kM2C =
    "(/,6X,'Waveguide Topwall Coupler calculations completed.',/,6X,'Select next OPERATION:',/,11X,"
    "'1. Design a NEW Coupler.',/,11X,'2. Change DIMENSIONAL DATA and Re-run.',/,10X,"
    "'*3. EXIT to operating system.')";
constexpr const char* kM3 =
    "(/,6X,'Waveguide Topwall Coupler calculations completed.',/,6X,'Select next OPERATION:',/,11X,"
    "'1. Change ANALYSIS FREQUENCIES and Re-run.',/,11X,'2. Design a NEW Coupler.',/,11X,"
    "'3. Change DIMENSIONAL DATA and Re-run.',/,10X,'*4. EXIT to operating system.')";

int32_t operation(Channels& ch, const char* menu) {
  ch.write(menu);
  ch.prompt("(6X,'OPERATION selected = ')");
  return ch.read_menu("brevantis");
}

enum class Step { new_design, dimensional_data, dimensional_run, analysis_frequencies, frequency_run,
                  menu_m1, menu_m2, menu_m2c, menu_m3, end };

}  // namespace

void brevantis_main(Channels& ch, DesignState& st, DriverVars& dv, const Clock& clock) {
  st.blk2.istore = 0;
  st.blk2.istor1 = 0;
  st.blk4.iselect = 0;
  int32_t itemp = 0;
  Step step = Step::new_design;
  while (step != Step::end) {
    switch (step) {
      case Step::new_design:
        tcinput(ch, st, dv, clock);
        if (st.blk4.iselect == -1) {
          step = Step::end;
        } else if (st.blk4.ifunc == 2) {
          electrical_run(ch, st, dv);
          step = Step::menu_m1;
        } else {
          step = st.blk4.iop == 1 ? Step::dimensional_run : Step::frequency_run;
        }
        break;
      case Step::dimensional_data:
        tcinput(ch, st, dv, clock);
        step = Step::dimensional_run;
        break;
      case Step::dimensional_run:
        itemp = dimensional_run(ch, st, dv);
        step = itemp > 0 ? Step::menu_m2c : Step::menu_m2;
        break;
      case Step::analysis_frequencies:
        tcinput(ch, st, dv, clock);
        step = Step::frequency_run;
        break;
      case Step::frequency_run:
        frequency_run(ch, st, dv);
        step = Step::menu_m3;
        break;
      case Step::menu_m1: {
        const int32_t k = operation(ch, kM1);
        if (k == 1) {
          st.blk4.iselect = 3;
          step = Step::dimensional_data;
        } else if (k == 2) {
          st.blk4.iselect = 2;
          step = Step::new_design;
        } else {
          step = Step::end;
        }
        break;
      }
      case Step::menu_m2: {
        const int32_t k = operation(ch, kM2);
        if (k >= 1 && k <= 3) st.blk4.iselect = k;
        step = k == 1 ? Step::analysis_frequencies
             : k == 2 ? Step::new_design
             : k == 3 ? Step::dimensional_data
                      : Step::end;
        break;
      }
      case Step::menu_m2c: {
        const int32_t k = operation(ch, kM2C);
        if (k == 1 || k == 2) st.blk4.iselect = k + 1;
        step = k == 1 ? Step::new_design : k == 2 ? Step::dimensional_data : Step::end;
        break;
      }
      case Step::menu_m3: {
        const int32_t k = operation(ch, kM3);
        st.blk4.iselect = k;
        step = k == 1 ? Step::analysis_frequencies
             : k == 2 ? Step::new_design
             : k == 3 ? Step::dimensional_data
                      : Step::end;
        break;
      }
      case Step::end:
        break;
    }
  }
}

}  // namespace brevantis
