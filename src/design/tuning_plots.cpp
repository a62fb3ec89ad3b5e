#include "design/tuning_plots.hpp"

#include <utility>

#include "plots/two_panel_figure.hpp"
#include "text/number_text.hpp"

namespace brevantis {

namespace {

constexpr const char* kCouplingColour = "#0072b2";     // the export's coupling
constexpr const char* kDirectivityColour = "#009e73";  // and directivity
constexpr const char* kCouplingSpread = "#b8d5ea";     // their tints, for the shaded spreads
constexpr const char* kDirectivitySpread = "#b3e2d5";
constexpr const char* kBeforeDash = "7 3";

Series series(const std::string& id, const std::string& name, const char* colour, const std::vector<double>& f,
              const std::vector<double>& value, const std::string& dash = "") {
  return {id, name, colour, dash, false, f, value};
}

// The coupling panel above and the directivity panel below, the
// requirements dotted across them and the band's edges marked.
std::string two_panels(const std::string& title, const std::string& subtitle, const std::vector<double>& f,
                       PanelContent upper, PanelContent lower, const JudgedBy& judged) {
  if (judged.coupling_low) {
    upper.limits = {*judged.coupling_low, *judged.coupling_high};
    upper.limits_name = "Required " + trimmed(*judged.coupling_low, 2) + " to " + trimmed(*judged.coupling_high, 2) + " dB";
  }
  if (judged.min_directivity) {
    lower.limits = {*judged.min_directivity};
    lower.limits_name = "Required at least " + trimmed(*judged.min_directivity, 2) + " dB";
  }
  return two_panel_svg(title, subtitle, f, upper, lower, {judged.low, judged.high});
}

PanelContent coupling_panel(std::vector<Series> lines, std::vector<std::pair<Series, Series>> areas = {}) {
  return {"coupling-panel", "Coupling (dB)", 5, 0.1, std::move(lines), std::move(areas), {}, ""};
}

PanelContent directivity_panel(std::vector<Series> lines, std::vector<std::pair<Series, Series>> areas = {}) {
  return {"directivity-panel", "Directivity (dB)", 7, 10, std::move(lines), std::move(areas), {}, ""};
}

}  // namespace

std::string comparison_svg(const std::string& title, const std::string& subtitle,
                           const std::vector<tuning::BandPoint>& synthesised,
                           const std::vector<tuning::BandPoint>& tuned, const JudgedBy& judged) {
  std::vector<double> f, coupling_before, coupling_after, directivity_before, directivity_after;
  for (std::size_t k = 0; k < synthesised.size(); ++k) {
    f.push_back(synthesised[k].f);
    coupling_before.push_back(synthesised[k].coupling);
    coupling_after.push_back(tuned[k].coupling);
    directivity_before.push_back(synthesised[k].directivity);
    directivity_after.push_back(tuned[k].directivity);
  }
  return two_panels(
      title, subtitle, f,
      coupling_panel({series("coupling-synthesised", "Coupling |S31|, synthesised", kCouplingColour, f,
                             coupling_before, kBeforeDash),
                      series("coupling-tuned", "Coupling |S31|, tuned", kCouplingColour, f, coupling_after)}),
      directivity_panel({series("directivity-synthesised", "Directivity, synthesised", kDirectivityColour, f,
                                directivity_before, kBeforeDash),
                         series("directivity-tuned", "Directivity, tuned", kDirectivityColour, f, directivity_after)}),
      judged);
}

std::string spread_svg(const std::string& title, const std::string& subtitle, const tuning::ToleranceSpread& s,
                       const JudgedBy& judged) {
  std::vector<double> f(s.f.begin(), s.f.end());
  std::vector<double> c5, c50, c95, d5, d50, d95;
  for (std::size_t k = 0; k < s.f.size(); ++k) {
    c5.push_back(s.coupling[k].p5);
    c50.push_back(s.coupling[k].p50);
    c95.push_back(s.coupling[k].p95);
    d5.push_back(s.directivity[k].p5);
    d50.push_back(s.directivity[k].p50);
    d95.push_back(s.directivity[k].p95);
  }
  return two_panels(
      title, subtitle, f,
      coupling_panel({series("coupling-median", "Coupling |S31|, median", kCouplingColour, f, c50)},
                     {{series("coupling-5", "", kCouplingColour, f, c5),
                       series("coupling-spread", "Coupling, 5 to 95 %", kCouplingSpread, f, c95)}}),
      directivity_panel({series("directivity-median", "Directivity, median", kDirectivityColour, f, d50)},
                        {{series("directivity-5", "", kDirectivityColour, f, d5),
                          series("directivity-spread", "Directivity, 5 to 95 %", kDirectivitySpread, f, d95)}}),
      judged);
}

}  // namespace brevantis
