#include "machining/build_check.hpp"

#include <algorithm>
#include <cmath>

#include "drawing/sheet_layout.hpp"

#include "text/number_text.hpp"

namespace brevantis {

namespace {

struct Words {
  LengthUnit unit;
  std::string length(double inches) const { return shop_length(inches, unit); }
};

// The drawing's numbers of an aperture's holes: one, or a pair's two.
std::string holes_of(const tuning::Coupler& c, int32_t aperture) {
  if (c.st.blk3.pair != 2.0f) return "hole " + std::to_string(aperture);
  return "holes " + std::to_string(2 * aperture - 1) + " and " + std::to_string(2 * aperture);
}

// "overlap along the guide by 0.0100 in", or "leave 0.0150 in of metal
// between them, less than min_web 0.0200 in".
std::string metal(const Words& w, double left, double web, const std::string& overlap, const std::string& leave,
                  const std::string& where) {
  if (left < 0) return overlap + " by " + w.length(-left);
  return leave + " " + w.length(left) + " of metal " + where + ", less than min_web " + w.length(web);
}

std::string message(const tuning::Coupler& c, const tuning::Shortfall& s, const tuning::ShopLimits& limits,
                    const Words& w) {
  using Kind = tuning::BuildRule::Kind;
  const int32_t k = s.rule.hole;
  const double left = s.margin + limits.min_web;  // the metal there, negative when the holes cut into each other
  const bool pairs = c.st.blk3.pair == 2.0f;
  switch (s.rule.kind) {
    case Kind::diameter:
      return holes_of(c, k) + " (aperture " + std::to_string(k) + ") " + (pairs ? "are " : "is ") +
             w.length(c.dia(k)) + " across, below min_diameter " + w.length(limits.min_diameter) +
             ": fewer apertures give larger holes, as does one row instead of pairs";
    case Kind::neighbours: {
      std::string holes;
      if (pairs) {
        holes = "holes " + std::to_string(2 * k - 1) + " and " + std::to_string(2 * k + 1) + ", " +
                std::to_string(2 * k) + " and " + std::to_string(2 * k + 2);
      } else {
        holes = "holes " + std::to_string(k) + " and " + std::to_string(k + 1);
      }
      return holes + " (apertures " + std::to_string(k) + " and " + std::to_string(k + 1) + ") " +
             metal(w, left, limits.min_web, "overlap along the guide", "leave", "between them") +
             ": more apertures give smaller holes, as do pairs instead of one row";
    }
    case Kind::side_wall:
      return holes_of(c, k) + " (aperture " + std::to_string(k) + ") " +
             metal(w, left, limits.min_web, pairs ? "break into the side walls" : "breaks into the side wall",
                   pairs ? "leave" : "leaves", pairs ? "to the side walls" : "to the side wall") +
             ": a larger edge distance, or more apertures for smaller holes";
    case Kind::pair:
      return holes_of(c, k) + " (aperture " + std::to_string(k) + ") " +
             metal(w, left, limits.min_web, "overlap across the guide's centre line", "leave", "between them") +
             ": a smaller edge distance, or one row instead of pairs";
  }
  return "";
}

}  // namespace

tuning::Coupler coupler_of(const DesignState& st, const DriverVars& dv) {
  tuning::Coupler c;
  c.st = st;
  c.dia = dv.dia;
  c.edge = dv.edge;
  c.al = dv.al;
  return c;
}

std::vector<std::string> build_faults(const tuning::Coupler& c, const tuning::ShopLimits& limits, LengthUnit unit) {
  std::vector<std::string> out;
  // A hole no diameter realises is a fault of the design itself, told as such
  // before any file is made.
  for (int32_t k = 1; k <= c.st.blk3.ntotal; ++k) {
    if (!std::isfinite(c.dia(k))) return out;
  }
  const Words w{unit};
  for (const tuning::Shortfall& s : tuning::shortfalls(c, limits)) out.push_back(message(c, s, limits, w));
  return out;
}

std::string shop_length(double inches, LengthUnit unit) {
  return fixed(inches * per_inch(unit), unit == LengthUnit::mm ? 3 : 4) + " " + unit_name(unit);
}

tuning::ShopLimits delivery_limits(const TuningPlan& plan) {
  tuning::ShopLimits limits;
  if (plan.tune) {
    limits.min_diameter = std::min(limits.min_diameter, plan.tune->limits.min_diameter);
    limits.min_web = std::min(limits.min_web, plan.tune->limits.min_web);
  }
  return limits;
}

std::string refusal_text(const std::string& source, const std::string& headline, const std::string& allowing,
                         const std::string& them, const std::vector<std::string>& faults) {
  std::string text =
      source + ": " + headline + "; nothing is written, " + allowing + " writes " + them + " marked " + kNotForManufacture;
  for (const std::string& f : faults) text += "\n" + source + ": " + f;
  return text;
}

std::string unbuildable_text(const std::string& source, const std::string& which, const tuning::ShopLimits& limits,
                             LengthUnit unit, const std::vector<std::string>& faults, const std::string& allowing) {
  const Words w{unit};
  return refusal_text(source,
                      which + " cannot be made (min_diameter " + w.length(limits.min_diameter) + ", min_web " +
                          w.length(limits.min_web) + ")",
                      allowing, "it", faults);
}

}  // namespace brevantis
