#include "plots/plot_titles.hpp"

#include "text/number_text.hpp"
#include "guides/standard_guides.hpp"

namespace brevantis {

namespace {

std::string guide_words(const ExportCase& c) {
  if (const StandardGuide* g = standard_guide_sized(c.a, c.b)) return g->eia;
  return "a " + shortest(c.a) + " x " + shortest(c.b) + " in guide";
}

}  // namespace

std::string plot_title(const ExportCase& c, float centre_coupling, float centre_f) {
  const CouplerInput& in = c.coupler;
  std::string design;
  if (in.kind == CouplerInput::Kind::synthesis_report && in.coupling) {
    design = shortest(*in.coupling) + " dB";
    if (!in.law.empty()) design += " " + in.law;
    design += in.superimposed ? " coupler of superimposed arrays" : " coupler";
  } else {
    design = "Coupler of " + fixed(centre_coupling, 2) + " dB at " + trimmed(centre_f, 3) + " GHz";
  }
  return design + ": " + aperture_words(c) + " in " + guide_words(c);
}

std::string plot_subtitle(const ExportCase& c) {
  return "Wall " + case_length(c, c.t) + ", " + material_words(c) + "; " + c.name;
}

Band plot_band(const ExportCase& c) {
  const CouplerInput& in = c.coupler;
  if (in.kind == CouplerInput::Kind::synthesis_report && in.flow && in.fhigh) {
    return {*in.flow, *in.fhigh, "Design band"};
  }
  if (const StandardGuide* g = standard_guide_sized(c.a, c.b)) return {g->low, g->high, std::string(g->eia) + " band"};
  const auto [lo, hi] = usual_band(c.a);
  return {lo, hi, "Usual TE10 band"};
}

}  // namespace brevantis
