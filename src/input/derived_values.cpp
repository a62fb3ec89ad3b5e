/*
 * Computes the stored working values that follow from the dialogue's answers. The guide width
 * comes first, since it sets the lc10 and fc10 that the wavelength and edge distance formulas use.
 * The band spacing also needs fg2 and lg1 in place.
 */
#include "input/derived_values.hpp"

#include <cmath>

#include "input/dialogue.hpp"
#include "state/constants.hpp"
#include "state/guide_wavelength.hpp"
#include "text/menu_rounding.hpp"

namespace brevantis {

void set_guide_width(DesignState& st, float a) {
  st.blk3.a = a;
  st.blk1.lc10 = 2.0f * st.blk3.a;
  st.blk1.fc10 = speed / st.blk1.lc10;
}

float te20_cutoff(float a) { return speed / a; }

void band_spacing(Blk1& w, float& qwave, float pval) {
  w.lg2 = guide_wavelength(w.fg2, w.lc10);
  qwave = 0.5f * w.lg1 * w.lg2 / (w.lg1 + w.lg2);
  // lg0 is taken before qwave is rounded, so fg0 is free of rounding and correction. With lg1 =
  // 2.0 and lg2 = 1.5, qwave is 0.42857, stored as 0.429 before the percentage.
  w.lg0 = 4.0f * qwave;
  qwave = static_cast<float>(menu_round(qwave * 1000.0f)) / 1000.0f;
  qwave = qwave * (1.0f + pval / 100.0f);
  w.fg0 = speed * std::sqrt(1.0f / (w.lg0 * w.lg0) + 1.0f / (w.lc10 * w.lc10));
}

void analysis_centre(Blk1& w, float& qwave) {
  w.lg0 = guide_wavelength(w.fg0, w.lc10);
  qwave = w.lg0 / 4.0f;
  qwave = static_cast<float>(menu_round(qwave * 1000.0f)) / 1000.0f;
}

int32_t composite_total(int32_t nholes, int32_t marrys) {
  const int32_t h = (nholes + 1) / 2;
  return nholes + (marrys - 1) * h;
}

int32_t max_arrays(int32_t nholes) {
  // Nine apertures shift by 5, giving 92 / 10 = 9 arrays and 9 + 8 * 5 = 49 apertures.
  if (nholes % 2 != 0) return (2 * narry - nholes + 1) / (nholes + 1);
  return (2 * narry) / nholes - 1;
}

float suggested_edge_distance(const DesignState& st) {
  const float ratio = st.blk1.fg0 / st.blk1.fc10;
  return (st.blk3.a / pi) * std::atan(1.0f / std::sqrt(ratio * ratio - 1.0f));
}

void set_wall_material(Blk2& m, float res1, float sr1) {
  m.res1 = res1;
  m.res = m.res1 * 3.937008e-07f;
  m.sr1 = sr1;
  m.sr = m.sr1 * 1.0e-6f;
}

void stamp_design(Blk6& when, const DateTimeValues& values) {
  when.imon = values[1];
  when.iday = values[2];
  when.iyr = values[0];
  when.ihr = values[4];
  when.imin = values[5];
  when.isec = values[6];
}

}  // namespace brevantis
