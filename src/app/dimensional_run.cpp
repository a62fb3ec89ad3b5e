#include "app/dimensional_run.hpp"

#include "app/report_banner.hpp"
#include "synthesis/couplng.hpp"
#include "synthesis/hole.hpp"

namespace brevantis {

namespace {

void heading(Channels& ch, const DesignState& st, const DriverVars& dv, bool to_file) {
  write_report_banner(ch, st, 1, to_file);
  ch.write_both(1, to_file,
                "(15X,'Electrical and Dimensional ',A9,' of the',F7.3,' dB',/,15X,"
                "'Waveguide Multihole Topwall Coupler having a ',A10,/,15X,"
                "'coupling distribution with a ',A12,' array of ',A3,'-',/,15X,"
                "'hole apertures results in the following design data:',/)",
                {st.blk5.syn.view(), dv.coup, st.blk5.type9.view(), st.blk5.config1.view(),
                 st.blk5.pair1.view()});
  write_dimensions_table(ch, st, 1, to_file);
  ch.write_both(1, to_file,
                "(6X,'Aper-  Voltage      Aperture Dimensions:    Equivalent Lumped Circuit',/,6X,"
                "'ture   Coupling  Diameter  Spacing   Edge   Elements at Fo=',F7.3,'GHz',/,7X,"
                "'#     Coeff.     Inches   Inches   Inches   X/Zo     BY/Yo    BZ/Yo',/,6X,70(1H-))",
                {st.blk1.fg0});
}

}  // namespace

int32_t dimensional_run(Channels& ch, DesignState& st, DriverVars& dv, DimensionalCautions* found) {
  const bool to_file = st.blk2.istore == 1;
  const bool synthesis = st.blk4.ifunc != 1;
  const int32_t ntotal = st.blk3.ntotal;
  heading(ch, st, dv, to_file);

  float tlong = 0;
  DimensionalCautions c;
  dv.al(ntotal) = 0;
  for (int32_t i = 1; i <= ntotal; ++i) {
    float xxp = 0, byp = 0, bzp = 0;
    if (synthesis) {
      std::array<float, 3> d{};
      if (hole(st.blk3, dv.crp(i), d, xxp, byp, bzp, st.blk1.lg0) != HoleOutcome::realised) {
        c.unrealised[static_cast<std::size_t>(c.iunreal++)] = i;
      }
      dv.dia(i) = d[2];
      dv.edge(i) = st.blk3.x;
      dv.al(i) = i == ntotal ? 0.0f : dv.qwave;
    } else {
      if (st.blk4.isubop == 2) st.blk3.x = dv.edge(i);
      float temp1 = 0;
      float diameter = dv.dia(i);
      couplng(st.blk3, temp1, diameter, xxp, byp, bzp, st.blk1.lg0, 3);
      dv.crp(i) = temp1;
    }
    dv.xx(i) = xxp;
    dv.by(i) = byp;
    dv.bz(i) = bzp;
    ch.write_both(1, to_file, "(7X,I2,2X,F10.8,F9.4,F10.4,F8.4,F9.6,F9.6,F10.6)",
                  {i, dv.crp(i), dv.dia(i), dv.al(i), dv.edge(i), dv.xx(i), dv.by(i), dv.bz(i)});

    if (dv.dia(i) / 2.0f > dv.edge(i)) ++c.ierror;
    if (i > 1 && (dv.dia(i) + dv.dia(i - 1)) / 2.0f > dv.al(i - 1)) ++c.ieror;
    if (st.blk3.pair == 2.0f && dv.dia(i) >= st.blk3.a - 2.0f * dv.edge(i)) ++c.ieror1;
    tlong = tlong + dv.al(i);
  }
  tlong = tlong + dv.dia(1);

  // The closing records, first on the console, then the same to the file.
  auto closing = [&](auto&& emit) {
    emit(kQuarterWavelength, {st.blk1.lg0 / 4.0f, st.blk1.fg0});
    emit(kMinimumLength, {tlong});
    if (c.ierror + c.ieror + c.ieror1 > 0) {
      emit("(/,6X,'CAUTION: ',I2,' Hole diameters exceed edge distance (X).',/,15X,I2,"
           "' Hole diameters overlap longitudinal spacing.',/,15X,I2,"
           "' Hole diameters overlap across waveguide width.',/,15X,"
           "'Successful manufacturing of Coupler is doubtful.')",
           {c.ierror, c.ieror, c.ieror1});
    }
    for (int32_t k = 0; k < c.iunreal; ++k) {
      const int32_t hole_number = c.unrealised[static_cast<std::size_t>(k)];
      if (k == 0) {
        emit("(/,6X,'CAUTION: Hole #',I2,' cannot realise its Voltage Coupling Coefficient.')", {hole_number});
      } else {
        emit("(15X,'Hole #',I2,' cannot realise its Voltage Coupling Coefficient.')", {hole_number});
      }
    }
    if (c.iunreal > 0) emit("(15X,'No hole diameter gives that coupling in this waveguide and wall.')", {});
    emit(kReportRule, {});
    if (st.blk4.ifunc == 1 && st.blk4.isubop == 2) {
      emit("(6X,'Dimensional Data obtained from User filename = ',A20,'.')", {st.blk5.fn2.view()});
    }
  };
  closing([&](const char* tmpl, std::initializer_list<FieldValue> values) { ch.write(tmpl, values); });
  if (to_file) {
    closing([&](const char* tmpl, std::initializer_list<FieldValue> values) { ch.write_file(1, tmpl, values); });
    ch.write_both(1, true, "(6X,'Dimensional Data stored in User filename = ',A20,'.')", {st.blk5.fn.view()});
  }
  if (found != nullptr) *found = c;
  return c.total();
}

}  // namespace brevantis
