#include "calibration/hole_cautions.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "calibration/calibrated_holes.hpp"
#include "state/constants.hpp"

namespace brevantis::calibration {

namespace {

constexpr int32_t kWithWall = 3;       // the aperture model with the wall thickness
constexpr int kCorrectionFrequencies = 5;  // across the band, ends included

std::string figure(double v, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

std::string ghz(double f) { return figure(f, 3) + " GHz"; }

// The largest change the calibration makes to the hole's own coupled and
// isolated waves across the band, as a share of the larger of the two
// classical waves (a share of the smaller would blow up where a hole's
// forward terms cancel), and where.
std::pair<double, double> largest_correction(const Blk3& g, float d, float f_low, float f_high) {
  ApertureShape shape;
  shape_aperture(g, d, kWithWall, shape);
  double worst = 0, at = f_low;
  for (int k = 0; k < kCorrectionFrequencies; ++k) {
    const float f = f_low + (f_high - f_low) * static_cast<float>(k) / (kCorrectionFrequencies - 1);
    const ModeGuide m = mode_guide(g.a, f);
    GuideWave wave;
    guide_wave(g, m.lg0, wave);
    const ApertureTerms terms = aperture_terms(g, shape, wave, m.z0, m.y0);
    const HoleWaves classical = waves_of({normalised(terms, m.z0)});
    const HoleWaves calibrated = waves_of(shipped_calibration().corrected(g, shape, wave, terms, m.z0));
    const double share = std::max(std::abs(calibrated.coupled - classical.coupled),
                                  std::abs(calibrated.isolated - classical.isolated)) /
                         std::max(std::abs(classical.coupled), std::abs(classical.isolated));
    if (share > worst) worst = share, at = f;
  }
  return {worst, at};
}

std::string range_words(const char* what, double v, const std::vector<double>& axis, bool out) {
  if (!out) return "";
  return std::string(what) + " " + figure(v, 3) + " (the calibration's " + figure(axis.front(), 2) + " to " +
         figure(axis.back(), 2) + ")";
}

}  // namespace

std::vector<std::string> hole_cautions(const DesignState& st, const ApertureArray& dia, const ApertureArray& edge,
                                       const ApertureArray& al, float f_low, float f_high, HoleModel model,
                                       const std::function<std::string(float)>& length) {
  std::vector<std::string> out;
  const Blk3& g0 = st.blk3;
  const bool pair = g0.pair > 1.5f;
  const double top_wavelength = speed / f_high;
  for (int32_t k = 1; k <= g0.ntotal; ++k) {
    const float d = dia(k), x = edge(k);
    // What is said of the hole, one line of it.
    std::vector<std::string> figures;
    bool large = false;
    const double size = d / top_wavelength;
    if (size > kSmallHoleWavelengths) {
      figures.push_back(figure(size, 2) + " of the free-space wavelength at " + ghz(f_high) + " (over a third)");
      large = true;
    }
    // The metal between two holes, against the wall and the larger hole.
    const auto web = [&](float w, float larger, const std::string& where) {
      if (w < kLeastWebWalls * g0.t || w < kLeastWebDiameters * larger) {
        figures.push_back(length(w) + " of metal " + where + ", " + figure(w / g0.t, 2) + " wall thicknesses and " +
                          figure(w / larger, 2) +
                          " of the larger diameter (under 1 or 0.25: their evanescent fields overlap, which the "
                          "classical model does not hold and the calibrated one only as dipoles and quadrupoles)");
        large = true;
      }
    };
    if (pair) web(g0.a - 2.0f * x - d, d, "between the pair's two holes");
    if (k < g0.ntotal) web(al(k) - 0.5f * (d + dia(k + 1)), std::max(d, dia(k + 1)), "to hole " + std::to_string(k + 1));
    Blk3 g = g0;
    g.x = x;
    const auto [share, at] = largest_correction(g, d, f_low, f_high);
    if (share > kLargestCorrection) {
      figures.push_back("the finite-element calibration changes its coupled or isolated wave by " +
                        figure(100 * share, 0) + " % of the larger at " + ghz(at) + " (over " +
                        figure(100 * kLargestCorrection, 0) + " %)" +
                        (model == HoleModel::classical ? ", which the classical model misses" : ""));
      large = true;
    }
    if (model == HoleModel::calibrated) {
      ApertureShape shape;
      shape_aperture(g, d, kWithWall, shape);
      const CalibratedHoles& c = shipped_calibration();
      const WaveGrid& grid = c.grid(pair);
      const HoleFit low = c.fit(g, shape, f_low * 2.0 * g.a / speed);
      const HoleFit high = c.fit(g, shape, f_high * 2.0 * g.a / speed);
      std::string outside;
      for (const std::string& w :
           {range_words("d/a", low.d_a, grid.d_a, low.d_a_out),
            range_words("place", low.place, grid.place, low.place_out),
            range_words("T/d", low.t_d, grid.t_d, low.t_d_out),
            range_words("b/a", low.b_a, c.b_a(), low.b_a_out),
            range_words("f/fc at the band's foot", low.f_fc, grid.f_fc, low.f_fc_out),
            range_words("f/fc at the band's top", high.f_fc, grid.f_fc, high.f_fc_out)}) {
        if (!w.empty()) outside += (outside.empty() ? "" : ", ") + w;
      }
      if (!outside.empty()) {
        figures.push_back("outside the calibrated range, " + outside +
                          ", where the calibrated model takes the correction at the range's edge");
      }
    }
    if (figures.empty()) continue;
    std::string line = "hole " + std::to_string(k) + " (" + length(d) + " across): ";
    for (std::size_t i = 0; i < figures.size(); ++i) line += (i ? "; " : "") + figures[i];
    if (large) line += "; no longer a small hole: its coupling and above all its directivity are uncertain";
    out.push_back(line);
  }
  return out;
}

}  // namespace brevantis::calibration
