#include "files/touchstone.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "text/number_text.hpp"
#include "files/program_identity.hpp"

namespace brevantis {

namespace {

constexpr double kSmallest = 1e-30;  // |S| below this is written as -600 dB

std::string pair_text(const Complex& v) {
  const double re = v.re, im = v.im;
  const double m = std::hypot(re, im);
  const double db = 20.0 * std::log10(std::max(m, kSmallest));
  const double deg = m == 0.0 ? 0.0 : std::atan2(im, re) * (180.0 / std::numbers::pi);
  return nine_digits(db) + " " + nine_digits(deg);
}

std::string input_kind(const CouplerInput& in) {
  switch (in.kind) {
    case CouplerInput::Kind::aperture_file:
      return "aperture dimension file";
    case CouplerInput::Kind::synthesis_report:
      return "dimensional report, synthesis";
    case CouplerInput::Kind::analysis_report:
      return "dimensional report, analysis";
  }
  return "";
}

}  // namespace

std::string touchstone_text(const ExportCase& c, const std::vector<SweepPoint>& points) {
  const CouplerInput& in = c.coupler;
  std::string t;
  t += "! " + std::string(kExportIdentity) + "\n";
  t += "! Waveguide multihole topwall coupler: four-port S-parameters by even/odd-mode analysis\n";
  t += "! Input: " + c.name + " (" + input_kind(in) + ")\n";
  if (!in.title.empty()) t += "! Title: " + in.title + "\n";
  t += "! Ports: 1 input, 2 thru, 3 coupled, 4 isolated. Ports 1 and 2 are the ends of the first\n";
  t += "!   guide; ports 4 and 3 are the ends of the second guide at the same ends (4 beside 1,\n";
  t += "!   3 beside 2). Reference planes at the first and the last aperture.\n";
  t += "! Normalised to the TE10 wave impedance of the guide at each frequency; the R 50 of the\n";
  t += "!   option line is nominal.\n";
  t += "! Guide: width A = " + case_length(c, c.a) + ", height B = " + case_length(c, c.b) +
       ", common wall T = " + case_length(c, c.t) + "\n";
  t += "! Apertures: " + aperture_words(c) + " (diameter, edge distance, spacing to the next; " +
       (c.millimetres ? "millimetres" : "inches") + ")\n";
  for (int32_t k = 1; k <= in.ntotal; ++k) {
    t += "!   " + std::to_string(k) + ": " + case_number(c, in.dia(k)) + " " + case_number(c, in.edge(k)) + " " +
         case_number(c, in.al(k)) + "\n";
  }
  t += "! Wall material: " + material_words(c) + "\n";
  t += "! Data: per frequency four lines, matrix rows 1 to 4; dB and degrees\n";
  t += "# GHz S DB R 50\n";
  for (const SweepPoint& p : points) {
    for (std::size_t row = 0; row < 4; ++row) {
      t += row == 0 ? shortest(p.response.f) : std::string("   ");
      for (std::size_t col = 0; col < 4; ++col) t += "  " + pair_text(p.s[row][col]);
      t += "\n";
    }
  }
  return t;
}

}  // namespace brevantis
