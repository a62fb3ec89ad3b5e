#include "app/report_banner.hpp"

#include "input/owner_notice.hpp"

namespace brevantis {

void write_report_banner(Channels& ch, const DesignState& st, int32_t unit, bool to_file) {
  const Blk6& when = st.blk6;
  ch.write_both(unit, to_file,
                "(/,6X,72(1H-),/,6X,'Brevantis (v. 1.0)',22X,'Date:',I2,'/',I2,'/',I4,' at ',I2,':',I2,':',"
                "I2,'Hours',/,13X,'" OWNER_NOTICE "',/,13X,"
                "'RF/Microwave Computer-Aided Engineering Design Data For',/,13X,"
                "'   Waveguide Multihole Topwall Directional Couplers.',/)",
                {when.imon, when.iday, when.iyr, when.ihr, when.imin, when.isec});
}

void write_dimensions_table(Channels& ch, const DesignState& st, int32_t unit, bool to_file) {
  const Blk1& w = st.blk1;
  const Blk3& g = st.blk3;
  ch.write_both(unit, to_file,
                "(18X,'Dimensions:    Wavelengths:    Design Frequencies:',/,"
                "18X,'===========   ==============   ===================',/,"
                "18X,'A =',F8.4,'\"','  TE10 =',F8.4,'\"','  TE10 =',F9.4,' GHz',/,"
                "18X,'B =',F8.4,'\"','  Llow =',F8.4,'\"','  Flow =',F9.4,' GHz',/,"
                "18X,'T =',F8.4,'\"','  LGo  =',F8.4,'\"','  Fo   =',F9.4,' GHz',/,"
                "32X,'Lhigh=',F8.4,'\"','  Fhigh=',F9.4,' GHz',/)",
                {g.a, w.lc10, w.fc10, g.b, w.lg1, w.fg1, g.t, w.lg0, w.fg0, w.lg2, w.fg2});
}

}  // namespace brevantis
