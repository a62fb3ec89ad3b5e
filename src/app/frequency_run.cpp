#include "app/frequency_run.hpp"

#include "analysis/rwgcfr.hpp"
#include "app/report_banner.hpp"

namespace brevantis {

namespace {

void heading(Channels& ch, const DesignState& st, const DriverVars& dv, bool to_file) {
  write_report_banner(ch, st, 2, to_file);
  if (st.blk3.pair == 2.0f) {
    ch.write_both(2, to_file,
                  "(12X,'Frequency ANALYSIS of the',F7.2,' dB Waveguide Coupler having',/,12X,I2,"
                  "' pairs of Circular Apertures formed from a ',A10,' type',/,12X,A12,"
                  "' array results in the following 4-port response:',/)",
                  {dv.coup, st.blk3.ntotal, st.blk5.type9.view(), st.blk5.config1.view()});
  } else if (st.blk3.pair == 1.0f) {
    ch.write_both(2, to_file,
                  "(12X,'Frequency ANALYSIS of the',F7.3,'dB Waveguide Coupler having',/,12X,"
                  "'one row of ',I2,' Circular Apertures formed from a ',A10,' type,',/,12X,A12,"
                  "' array results in the following 4-port response:',/)",
                  {dv.coup, st.blk3.ntotal, st.blk5.type9.view(), st.blk5.config1.view()});
  }
  write_dimensions_table(ch, st, 2, to_file);
}

}  // namespace

void frequency_run(Channels& ch, DesignState& st, DriverVars& dv) {
  const bool to_file = st.blk2.istor1 == 1;
  heading(ch, st, dv, to_file);
  rwgcfr(ch, st, dv.dia, dv.edge, dv.al);

  float tlong = 0;
  for (int32_t i = 1; i <= st.blk3.ntotal; ++i) tlong = tlong + dv.al(i);
  tlong = tlong + dv.dia(1);

  auto closing = [&](auto&& emit) {
    emit("(/,15X,'RES =',F7.3,' Micro-Ohm-cm.   SR =',F7.2,' Micro-Inches.')", {st.blk2.res1, st.blk2.sr1});
    if (dv.qwave != 0.0f) emit(kQuarterWavelength, {st.blk1.lg0 / 4.0f, st.blk1.fg0});
    emit(kMinimumLength, {tlong});
    emit(kReportRule, {});
  };
  closing([&](const char* tmpl, std::initializer_list<FieldValue> values) { ch.write(tmpl, values); });
  if (to_file) {
    closing([&](const char* tmpl, std::initializer_list<FieldValue> values) { ch.write_file(2, tmpl, values); });
    ch.write_both(2, true, "(6X,'Frequency Analysis stored in User filename = ',A20,'.')", {st.blk5.fn1.view()});
  }
}

}  // namespace brevantis
