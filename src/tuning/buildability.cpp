#include "tuning/buildability.hpp"

namespace brevantis::tuning {

namespace {

BuildRule rule(BuildRule::Kind kind, int32_t hole, double constant, std::initializer_list<Term> terms) {
  BuildRule r;
  r.kind = kind;
  r.hole = hole;
  r.constant = constant;
  for (const Term& t : terms) r.terms[static_cast<std::size_t>(r.term_count++)] = t;
  return r;
}

}  // namespace

std::vector<BuildRule> build_rules(const Coupler& c, const ShopLimits& limits) {
  using Kind = BuildRule::Kind;
  const int32_t n = c.st.blk3.ntotal;
  const double web = limits.min_web;
  std::vector<BuildRule> rules;
  for (int32_t k = 1; k <= n; ++k) {
    rules.push_back(rule(Kind::diameter, k, -limits.min_diameter, {{Quantity::diameter, k, 1.0}}));
    // The hole's rim stays a web away from the side wall: x - d/2.
    rules.push_back(rule(Kind::side_wall, k, -web, {{Quantity::edge, k, 1.0}, {Quantity::diameter, k, -0.5}}));
    if (c.st.blk3.pair == 2.0f) {
      // The holes of a pair sit at x and a - x: a - 2x - d of metal between them.
      rules.push_back(rule(Kind::pair, k, static_cast<double>(c.st.blk3.a) - web,
                           {{Quantity::edge, k, -2.0}, {Quantity::diameter, k, -1.0}}));
    }
    if (k < n) {
      rules.push_back(rule(Kind::neighbours, k, -web,
                           {{Quantity::spacing, k, 1.0}, {Quantity::diameter, k, -0.5},
                            {Quantity::diameter, k + 1, -0.5}}));
    }
  }
  return rules;
}

double quantity_of(const Coupler& c, Quantity q, int32_t hole) {
  switch (q) {
    case Quantity::diameter: return c.dia(hole);
    case Quantity::edge: return c.edge(hole);
    case Quantity::spacing: return c.al(hole);
  }
  return 0;
}

double margin(const BuildRule& rule, const Coupler& c) {
  double m = rule.constant;
  for (int32_t i = 0; i < rule.term_count; ++i) {
    const Term& t = rule.terms[static_cast<std::size_t>(i)];
    m += t.coefficient * quantity_of(c, t.quantity, t.hole);
  }
  return m;
}

std::vector<Shortfall> shortfalls(const Coupler& c, const ShopLimits& limits) {
  std::vector<Shortfall> out;
  for (const BuildRule& r : build_rules(c, limits)) {
    const double m = margin(r, c);
    if (m < 0) out.push_back({r, m});
  }
  return out;
}

}  // namespace brevantis::tuning
