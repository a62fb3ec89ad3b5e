#include "spacemap/fullwave_fine_model.hpp"

#include <algorithm>
#include <complex>
#include <limits>

namespace brevantis::spacemap {

namespace {

constexpr double kMillimetresPerInch = 25.4;

}  // namespace

fullwave::CouplerModel solver_model(const tuning::Coupler& c) {
  fullwave::CouplerModel m;
  m.a = c.st.blk3.a * kMillimetresPerInch;
  m.b = c.st.blk3.b * kMillimetresPerInch;
  m.t = c.st.blk3.t * kMillimetresPerInch;
  double z = 0;
  for (int32_t k = 1; k <= c.st.blk3.ntotal; ++k) {
    const double x = c.edge(k) * kMillimetresPerInch;
    const double d = c.dia(k) * kMillimetresPerInch;
    m.holes.push_back({z, x, d});
    if (c.st.blk3.pair == 2.0f) m.holes.push_back({z, m.a - x, d});
    z += c.al(k) * kMillimetresPerInch;
  }
  return m;
}

double thinnest_web(const tuning::Coupler& c) {
  double web = std::numeric_limits<double>::infinity();
  for (const tuning::BuildRule& rule : tuning::build_rules(c, tuning::ShopLimits{0.0, 0.0})) {
    if (rule.kind != tuning::BuildRule::Kind::diameter) web = std::min(web, tuning::margin(rule, c));
  }
  return web;
}

ColumnModel fullwave_columns(const FineModelSettings& s, std::string& problem) {
  return [s, &problem](const tuning::Coupler& c, const std::vector<float>& f) -> std::optional<Columns> {
    const fullwave::CouplerModel m = solver_model(c);
    fullwave::VerifyBand band;
    band.f_low = f.front();
    band.f_high = f.back();
    for (float x : f) band.f_ghz.push_back(x);
    Columns sum(f.size(), fullwave::Column{});
    const int runs = static_cast<int>(s.placements.size());
    for (int i = 0; i < runs; ++i) {
      s.starting(i + 1, runs);
      fullwave::MeshLevel level = s.level;
      level.placement = s.placements[static_cast<std::size_t>(i)];
      const fullwave::ModelGrid g = fullwave::model_grid(m, level, band.f_low, band.f_high);
      const fullwave::Excitation e{1, band.f_low, band.f_high};  // run for its fixed length
      Columns columns;
      long steps = 0;
      problem = fullwave::run_excitation(m, g, e, band, s.control, s.scratch + "/run", s.control.progress, columns,
                                         steps);
      if (!problem.empty() || columns.size() != f.size()) return std::nullopt;
      for (std::size_t k = 0; k < f.size(); ++k) {
        for (std::size_t p = 0; p < 4; ++p) sum[k][p] += columns[k][p] / static_cast<double>(runs);
      }
    }
    return sum;
  };
}

tuning::BandResponse response_of(const std::vector<float>& f, const Columns& columns) {
  tuning::BandResponse r;
  r.f = f;
  for (const fullwave::Column& col : columns) {
    r.reflected.push_back(std::abs(col[0]));
    r.coupled.push_back(std::abs(col[2]));
    r.isolated.push_back(std::abs(col[3]));
  }
  return r;
}

tuning::FineModel fullwave_fine_model(const FineModelSettings& s, std::string& problem) {
  const ColumnModel columns = fullwave_columns(s, problem);
  return [columns](const tuning::Coupler& c, const std::vector<float>& f) -> std::optional<tuning::BandResponse> {
    const std::optional<Columns> cols = columns(c, f);
    if (!cols) return std::nullopt;
    return response_of(f, *cols);
  };
}

}  // namespace brevantis::spacemap
