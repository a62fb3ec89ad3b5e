#include "coupler/mechanical_settings.hpp"

#include <cmath>

#include "coupler/design_checker.hpp"
#include "guides/standard_guides.hpp"

namespace brevantis {

namespace {

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Text for a title block: one line of printable ASCII, not too long for its cell.
bool title_text(Checker& c, std::string_view key, const Given<std::string>& g, std::string& out) {
  constexpr std::size_t kLongest = 40;
  for (const char ch : *g.value) {
    const auto u = static_cast<unsigned char>(ch);
    if (u < 0x20 || u >= 0x7f) return c.fault(key, g.place, "must be printable ASCII on one line (a title block field)");
  }
  if (g.value->size() > kLongest) {
    return c.fault(key, g.place, "must be at most " + std::to_string(kLongest) + " characters (a title block field)");
  }
  out = *g.value;
  return true;
}

bool length(Checker& c, std::string_view key, const GivenLength& g, double& out) {
  if (!std::isfinite(*g.value) || !(*g.value > 0)) return c.fault(key, g.place, "must be a length greater than 0");
  out = *g.value;
  return true;
}

}  // namespace

std::string check_mechanical(const DesignFile& f, const Design& d, std::optional<MechanicalSettings>& out) {
  out.reset();
  if (!f.has_mechanical) return "";
  std::vector<std::string> cautions;
  Checker c(f, cautions);
  MechanicalSettings m;
  const auto text = [&](std::string_view key, const Given<std::string>& g, std::string& field, bool capitals) {
    if (!g.given()) return true;
    if (!title_text(c, key, g, field)) return false;
    if (capitals) field = upper(field);
    return true;
  };
  if (!text("mechanical.part_number", f.part_number, m.part_number, true) ||
      !text("mechanical.revision", f.revision, m.revision, true) ||
      !text("mechanical.drawn", f.drawn, m.drawn, true) || !text("mechanical.checked", f.checked, m.checked, true) ||
      !text("mechanical.material", f.body_material, m.material, true) ||
      !text("mechanical.finish", f.finish, m.finish, true) ||
      !text("mechanical.general_tolerance", f.general_tolerance, m.general_tolerance, true) ||
      !text("mechanical.load_material", f.load_material, m.load_material, true)) {
    return c.problem();
  }
  if (f.construction.given()) {
    const std::optional<std::size_t> w = c.word("mechanical.construction", f.construction, {"split-block", "two-guides"});
    if (!w) return c.problem();
    m.construction = *w == 0 ? Construction::split_block : Construction::two_guides;
  }
  if (f.termination.given()) {
    const std::optional<std::size_t> w = c.word("mechanical.termination", f.termination, {"load", "flange"});
    if (!w) return c.problem();
    m.termination = *w == 0 ? Termination::load : Termination::flange;
  }
  const StandardGuide* guide = standard_guide_sized(d.a, d.b);
  if (f.flange.given()) {
    m.flange = standard_flange_named(*f.flange.value);
    if (m.flange == nullptr) {
      std::string list;
      for (const std::string& n : flange_names()) list += (list.empty() ? "" : ", ") + n;
      c.fault("mechanical.flange", f.flange.place, "not a flange the tools know (" + list + ")");
      return c.problem();
    }
  } else {
    m.flange = guide ? default_flange(guide->eia) : nullptr;
    if (m.flange == nullptr) {
      return section_start(f, f.mechanical) + "[mechanical] has no flange, and the guide " +
             (guide ? std::string(guide->eia) + " has no standard flange the tools know"
                    : std::string("is not a standard one")) +
             " (give flange = one of the listed names)";
    }
  }
  if (f.lead_in.given() && !length(c, "mechanical.lead_in", f.lead_in, m.lead_in)) return c.problem();
  if (f.lead_out.given() && !length(c, "mechanical.lead_out", f.lead_out, m.lead_out)) return c.problem();
  if (f.load_length.given() && !length(c, "mechanical.load_length", f.load_length, m.load_length)) return c.problem();
  out = m;
  return "";
}

}  // namespace brevantis
