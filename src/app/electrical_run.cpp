#include "app/electrical_run.hpp"

#include <cmath>

#include "app/report_banner.hpp"
#include "synthesis/cvcc.hpp"

namespace brevantis {

namespace {

void distribution(Channels& ch, DesignState& st, DriverVars& dv) {
  const int32_t n = st.blk2.n;
  for (int32_t j = 1; j <= n; ++j) {
    for (int32_t i = 1; i <= n; ++i) dv.ar(i, j) = 0;
  }
  cvcc(n, st.blk1.lg1, st.blk1.lg2, dv.ar, dv.icvcc);
  const int32_t counted = composite_step(dv.ar, n, st.blk4.iconfig, st.blk3.nholes, st.blk3.marrys,
                                         st.blk3.ntotal, dv.arp, dv.total);
  if (counted != st.blk3.ntotal) {
    ch.write("(//,9X,'ERROR: Total number of Apertures = ',I2,/,16X,'Total number Counted = ',I3)",
             {st.blk3.ntotal, counted});
  }
}

void wavelength_table(Channels& ch, const Blk1& w) {
  ch.write(
      "(24X,'Wavelengths:       Design Frequencies:',/,"
      "23X,'==============      ===================',/,"
      "23X,'TE10 =',F8.4,'\"','     TE10 =',F9.4,' GHz',/,"
      "23X,'Llow =',F8.4,'\"','     Flow =',F9.4,' GHz',/,"
      "23X,'LGo  =',F8.4,'\"','     Fo   =',F9.4,' GHz',/,"
      "23X,'Lhigh=',F8.4,'\"','     Fhigh=',F9.4,' GHz',/)",
      {w.lc10, w.fc10, w.lg1, w.fg1, w.lg0, w.fg0, w.lg2, w.fg2});
}

}  // namespace

void electrical_run(Channels& ch, DesignState& st, DriverVars& dv) {
  distribution(ch, st, dv);

  const float temp = -(std::fabs(dv.coup) / 20.0f);
  const float truekv = std::pow(10.0f, temp);

  write_report_banner(ch, st, 0, false);
  wavelength_table(ch, st.blk1);
  ch.write(
      "(11X,A9,' of Voltage Coupling Coefficients having a ',A10,/,11X,"
      "'distribution in a ',A12,' array results in the following',/,11X,'design data:',//,22X,"
      "'Coupling     Value in    Corrected    Value in',/,16X,"
      "'I    Coefficient   Decibels   Coefficient   Decibels',/,15X,53(1H-))",
      {st.blk5.syn.view(), st.blk5.type9.view(), st.blk5.config1.view()});

  const int32_t ntotal = st.blk3.ntotal;
  float totcr = 0;
  float totcrp = 0;
  float tot1 = 0;
  for (int32_t i = 1; i <= ntotal; ++i) {
    dv.cr(i) = dv.arp(i) * truekv / dv.total;
    const float t1 = dv.cr(i) / std::sqrt(1.0f - dv.cr(i) * dv.cr(i));
    tot1 = tot1 + std::atan(t1);
  }

  // The linear sum of the coefficients is raised by what sin(tot1) falls
  // short of the midband coupling.
  float corect = std::sin(tot1);
  corect = truekv - corect;
  corect = corect + truekv;

  for (int32_t i = 1; i <= ntotal; ++i) {
    dv.crp(i) = dv.arp(i) * corect / dv.total;
    totcrp = totcrp + dv.crp(i);
    totcr = totcr + dv.cr(i);
    const float dbcr = 20.0f * std::log10(dv.cr(i));
    const float dbcrp = 20.0f * std::log10(dv.crp(i));
    ch.write("(15X,I2,4X,F10.8,2X,F10.5,3X,F10.8,2X,F10.5)", {i, dv.cr(i), dbcr, dv.crp(i), dbcrp});
  }
  const float dbcr = 20.0f * std::log10(totcr);
  const float dbcrp = 20.0f * std::log10(totcrp);
  ch.write("(12X,'Total = ',F11.8,F12.5,2X,F11.8,F12.5)", {totcr, dbcr, totcrp, dbcrp});

  ch.write(kQuarterWavelength, {st.blk1.lg0 / 4.0f, st.blk1.fg0});
  ch.write("(18X,'Waveguide Width =',F9.4,' Inches.')", {st.blk3.a});
  ch.write(kReportRule);
}

}  // namespace brevantis
