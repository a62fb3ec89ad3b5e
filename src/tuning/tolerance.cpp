#include "tuning/tolerance.hpp"

#include <algorithm>

#include "analysis/parallel_runs.hpp"
#include "tuning/trial_stream.hpp"

namespace brevantis::tuning {

namespace {

double deviation(TrialStream& s, double tolerance, Spread spread) {
  const double unit = spread == Spread::uniform ? s.symmetric() : s.normal() / 3.0;
  return tolerance * unit;
}

float moved(float value, double by) { return static_cast<float>(static_cast<double>(value) + by); }

}  // namespace

Coupler perturbed(const Coupler& nominal, const Tolerances& tol, uint64_t trial) {
  Coupler c = nominal;
  TrialStream s(tol.seed, trial);
  const int32_t n = c.st.blk3.ntotal;
  // Every deviation is drawn, even of a quantity without tolerance, so that
  // each quantity keeps its own deviations whichever tolerances are set.
  for (int32_t k = 1; k <= n; ++k) {
    const double dd = deviation(s, tol.diameter, tol.spread);
    const double de = deviation(s, tol.edge, tol.spread);
    const double ds = deviation(s, tol.spacing, tol.spread);
    if (tol.diameter != 0) c.dia(k) = moved(c.dia(k), dd);
    if (tol.edge != 0) c.edge(k) = moved(c.edge(k), de);
    if (tol.spacing != 0 && k < n) c.al(k) = moved(c.al(k), ds);
  }
  const double dt = deviation(s, tol.wall, tol.spread);
  if (tol.wall != 0) c.st.blk3.t = moved(c.st.blk3.t, dt);
  return c;
}

void run_trials(const Coupler& nominal, const std::vector<float>& f, const Tolerances& tol, int32_t count,
                int32_t threads, std::vector<BandMetrics>& metrics, std::vector<BandPoint>* points) {
  const std::size_t trials = static_cast<std::size_t>(std::max(count, 0));
  const int32_t workers = worker_count(threads, trials);
  metrics.assign(trials, BandMetrics{});
  if (points != nullptr) points->assign(trials * f.size(), BandPoint{});
  std::vector<std::vector<BandPoint>> scratch(static_cast<std::size_t>(workers));
  run_parallel(trials, workers, [&](std::size_t i, int32_t worker) {
    Coupler c = perturbed(nominal, tol, i);
    std::vector<BandPoint>& p = scratch[static_cast<std::size_t>(worker)];
    analyse_band(c, f, p);
    metrics[i] = summarise_band(p);
    if (points != nullptr) std::copy(p.begin(), p.end(), points->begin() + static_cast<std::ptrdiff_t>(i * f.size()));
  });
}

Percentiles percentiles_of(std::vector<float> values) {
  std::sort(values.begin(), values.end());
  auto at = [&](double share) {
    const double pos = share * static_cast<double>(values.size() - 1);
    const std::size_t below = static_cast<std::size_t>(pos);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    const double w = pos - static_cast<double>(below);
    const double lo = values[below], hi = values[above];
    // Equal neighbours give their value exactly.
    return static_cast<float>(lo == hi ? lo : lo + w * (hi - lo));
  };
  return {at(0.05), at(0.5), at(0.95)};
}

ToleranceSpread tolerance_spread(const Coupler& nominal, const Band& band, const Tolerances& tol, int32_t threads) {
  ToleranceSpread out;
  out.f = band.frequencies();
  std::vector<BandPoint> points;
  run_trials(nominal, out.f, tol, tol.trials, threads, out.trial_metrics, &points);
  out.trials = static_cast<int32_t>(out.trial_metrics.size());
  if (out.trials == 0 || out.f.empty()) return out;

  auto over_trials = [&](auto value) {
    std::vector<float> v;
    v.reserve(out.trial_metrics.size());
    for (const BandMetrics& m : out.trial_metrics) v.push_back(value(m));
    return percentiles_of(std::move(v));
  };
  out.worst_directivity = over_trials([](const BandMetrics& m) { return m.worst_directivity; });
  out.flatness = over_trials([](const BandMetrics& m) { return m.flatness; });
  out.mean_coupling = over_trials([](const BandMetrics& m) { return m.mean_coupling; });
  out.worst_vswr = over_trials([](const BandMetrics& m) { return m.worst_vswr; });

  const std::size_t k_count = out.f.size();
  std::vector<float> coupling(static_cast<std::size_t>(out.trials)), directivity(coupling.size());
  for (std::size_t k = 0; k < k_count; ++k) {
    for (std::size_t i = 0; i < coupling.size(); ++i) {
      coupling[i] = points[i * k_count + k].coupling;
      directivity[i] = points[i * k_count + k].directivity;
    }
    out.coupling.push_back(percentiles_of(coupling));
    out.directivity.push_back(percentiles_of(directivity));
  }
  return out;
}

}  // namespace brevantis::tuning
