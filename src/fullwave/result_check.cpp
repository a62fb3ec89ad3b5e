#include "fullwave/result_check.hpp"

#include <cmath>
#include <cstdio>

namespace brevantis::fullwave {

namespace {

std::string fixed(double v, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  return buffer;
}

}  // namespace

std::string truncation_problem(const ProbeSeries& s, double planned_seconds) {
  const double last = s.t.empty() ? 0 : s.t.back();
  if (last >= kLeastRunShare * planned_seconds) return "";
  return "its samples end at " + fixed(last * 1e9, 3) + " ns of the " + fixed(planned_seconds * 1e9, 3) +
         " ns planned: the run was cut short (a full TMPDIR, or an engine that ended early)";
}

std::string column_problem(const Column& c, double f_ghz) {
  double power = 0;
  for (const Complex& v : c) {
    if (!std::isfinite(v.real()) || !std::isfinite(v.imag())) {
      return "at " + fixed(f_ghz, 4) + " GHz the waves are not finite numbers (a diverging run)";
    }
    power += std::norm(v);
  }
  const double excess_db = 10 * std::log10(power);
  if (!std::isfinite(excess_db) || excess_db > kPassivityAccuracyDb) {
    return "at " + fixed(f_ghz, 4) + " GHz the waves carry " + (std::isfinite(excess_db) ? fixed(excess_db, 2) : "far") +
           " dB more power out than in (the extraction is good to " + fixed(kPassivityAccuracyDb, 2) + " dB)";
  }
  return "";
}

std::string columns_problem(const std::vector<Column>& columns, const std::vector<double>& f_ghz) {
  if (columns.size() != f_ghz.size()) return "the waves do not cover every frequency";
  for (std::size_t k = 0; k < columns.size(); ++k) {
    if (std::string bad = column_problem(columns[k], f_ghz[k]); !bad.empty()) return bad;
  }
  return "";
}

}  // namespace brevantis::fullwave
