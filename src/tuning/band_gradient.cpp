#include "tuning/band_gradient.hpp"

#include "analysis/parallel_runs.hpp"

namespace brevantis::tuning {

BandGradient::BandGradient(const Coupler& start, const TuningVariables& vars, const Band& band, int32_t threads,
                           double step)
    : start_(start), vars_(vars), f_(band.frequencies()), threads_(threads), h_(step) {}

Coupler BandGradient::coupler_at(const std::vector<double>& v) const {
  Coupler c = start_;
  vars_.apply(v, c);
  return c;
}

void BandGradient::sample(const std::vector<double>& v, bool slopes, BandSample& out) {
  const std::size_t n = v.size();
  const std::size_t runs = slopes ? 2 * n + 1 : 1;
  const int32_t workers = worker_count(threads_, runs);
  scratch_.assign(static_cast<std::size_t>(workers), start_);
  runs_.resize(runs);

  // Run 0 is the point itself; runs 2i + 1 and 2i + 2 step variable i up and down.
  // The steps actually taken are those of the single-precision values.
  std::vector<double> step(n, 0.0);
  for (std::size_t i = 0; i < n && slopes; ++i) {
    const float up = static_cast<float>(v[i] + h_);
    const float down = static_cast<float>(v[i] - h_);
    step[i] = static_cast<double>(up) - static_cast<double>(down);
  }
  run_parallel(runs, workers, [&](std::size_t run, int32_t worker) {
    std::vector<double> at = v;
    if (run > 0) {
      const std::size_t i = (run - 1) / 2;
      at[i] += (run % 2 == 1) ? h_ : -h_;
    }
    if (stop_asked(stop_)) {  // what the sample gives is to be discarded
      runs_[run].assign(f_.size(), BandPoint{});
      return;
    }
    Coupler& c = scratch_[static_cast<std::size_t>(worker)];
    c = start_;
    vars_.apply(at, c);
    analyse_band(c, f_, runs_[run]);
  });
  analyses_ += static_cast<int64_t>(runs);

  out.points = runs_[0];
  out.metrics = summarise_band(out.points);
  out.ratio_slope.clear();
  out.coupling_slope.clear();
  if (!slopes) return;
  const std::size_t m = f_.size();
  out.ratio_slope.assign(m * n, 0.0);
  out.coupling_slope.assign(m * n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    const std::vector<BandPoint>& up = runs_[2 * i + 1];
    const std::vector<BandPoint>& down = runs_[2 * i + 2];
    for (std::size_t k = 0; k < m; ++k) {
      out.ratio_slope[k * n + i] = (up[k].ratio - down[k].ratio) / step[i];
      out.coupling_slope[k * n + i] = (up[k].coupling_db - down[k].coupling_db) / step[i];
    }
  }
}

}  // namespace brevantis::tuning
