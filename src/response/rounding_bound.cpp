#include "response/rounding_bound.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "analysis/parallel_runs.hpp"

namespace brevantis {

namespace {

// The difference step, inches: as the tuning's gradients take it, large
// enough against the single-precision rounding of the analysis (the isolated
// wave is a thousandth of the coupled one) and small enough that the
// curvature does not show.
constexpr double kDifferenceStep = 1e-4;

bool four_decimals(float v) {
  return static_cast<float>(std::round(static_cast<double>(v) * 1e4) / 1e4) == v;
}

// One dimension of the coupler: which array and which hole.
struct Dimension {
  ApertureArray CouplerInput::*array;
  int32_t hole;
};

std::vector<Dimension> dimensions_of(const CouplerInput& in) {
  std::vector<Dimension> d;
  for (int32_t i = 1; i <= in.ntotal; ++i) {
    d.push_back({&CouplerInput::dia, i});
    d.push_back({&CouplerInput::edge, i});
    if (i < in.ntotal) d.push_back({&CouplerInput::al, i});  // the last spacing is not used
  }
  return d;
}

double magnitude(const Complex& z) { return std::hypot(static_cast<double>(z.re), static_cast<double>(z.im)); }

double difference(const Complex& a, const Complex& b) {
  return std::hypot(static_cast<double>(a.re) - b.re, static_cast<double>(a.im) - b.im);
}

constexpr double kNone = std::numeric_limits<double>::infinity();

// How far -20 log10 of a wave of magnitude m rises and falls when the wave
// moves by up to reach.
double db_rise(double m, double reach) { return reach < m ? 20.0 * std::log10(m / (m - reach)) : kNone; }
double db_fall(double m, double reach) { return 20.0 * std::log10((m + reach) / m); }

// Where the derivatives are taken: at every frequency up to kReachFrequencies
// of them, else at that many spread evenly, the first and the last among
// them. The waves' derivatives in the dimensions are smooth in frequency
// (the nulls are in the waves, which every frequency has), so between two
// of them the larger of the two, and a margin for the curve between them,
// holds the reach (for 50 pairs at 4200 frequencies the largest reach so
// taken came within 0.4 % of every frequency's own); the work stays that of kReachFrequencies frequencies per dimension
// however long the sweep.
std::vector<std::size_t> reach_frequencies(std::size_t count) {
  std::vector<std::size_t> at;
  if (count <= kReachFrequencies) {
    for (std::size_t k = 0; k < count; ++k) at.push_back(k);
    return at;
  }
  for (std::size_t i = 0; i < kReachFrequencies; ++i) at.push_back(i * (count - 1) / (kReachFrequencies - 1));
  return at;
}

constexpr double kBetweenMargin = 1.01;

// The reach at frequency k: its own, or the larger of its neighbours' with the margin.
double between(const std::vector<std::size_t>& at, const std::vector<double>& reach, std::size_t k) {
  const std::size_t i = static_cast<std::size_t>(std::lower_bound(at.begin(), at.end(), k) - at.begin());
  return at[i] == k ? reach[i] : kBetweenMargin * std::max(reach[i - 1], reach[i]);
}

std::optional<double> finite(double v) { return std::isfinite(v) ? std::optional<double>(v) : std::nullopt; }

}  // namespace

bool holds_four_decimals(const CouplerInput& in) {
  for (const Dimension& d : dimensions_of(in)) {
    if (!four_decimals((in.*d.array)(d.hole))) return false;
  }
  return true;
}

RoundingBound rounding_bound(const ExportCase& c, const std::vector<SweepPoint>& points, int32_t jobs,
                             double half_step) {
  const std::vector<Dimension> dims = dimensions_of(c.coupler);
  std::vector<float> f(points.size());
  for (std::size_t k = 0; k < points.size(); ++k) f[k] = points[k].response.f;

  // The frequencies the derivatives are taken at (every one, or an even
  // choice of them), and the isolated and coupled waves of each run there:
  // runs 2j and 2j + 1 step dimension j up and down; the steps actually
  // taken are those of the single-precision values.
  const std::vector<std::size_t> at = reach_frequencies(points.size());
  std::vector<float> f_at(at.size());
  for (std::size_t i = 0; i < at.size(); ++i) f_at[i] = f[at[i]];
  std::vector<std::vector<std::array<Complex, 2>>> runs(2 * dims.size());
  std::vector<double> step(dims.size());
  for (std::size_t j = 0; j < dims.size(); ++j) {
    const double v = (c.coupler.*dims[j].array)(dims[j].hole);
    step[j] = static_cast<double>(static_cast<float>(v + kDifferenceStep)) -
              static_cast<double>(static_cast<float>(v - kDifferenceStep));
  }
  run_parallel(runs.size(), worker_count(std::max(jobs, 1), runs.size()), [&](std::size_t run, int32_t) {
    ExportCase moved = c;
    const Dimension& d = dims[run / 2];
    float& v = (moved.coupler.*d.array)(d.hole);
    v = static_cast<float>(v + (run % 2 == 0 ? kDifferenceStep : -kDifferenceStep));
    const std::vector<SweepPoint> swept = sweep_points(moved, f_at, 1);
    runs[run].resize(swept.size());
    for (std::size_t i = 0; i < swept.size(); ++i) runs[run][i] = {swept[i].s[3][0], swept[i].s[2][0]};
  });
  // The reach of the isolated (S41) and coupled (S31) waves there.
  std::vector<double> isolated_at(at.size(), 0), coupled_at(at.size(), 0);
  for (std::size_t i = 0; i < at.size(); ++i) {
    for (std::size_t j = 0; j < dims.size(); ++j) {
      const auto& up = runs[2 * j][i];
      const auto& down = runs[2 * j + 1][i];
      isolated_at[i] += difference(up[0], down[0]) / step[j] * half_step;
      coupled_at[i] += difference(up[1], down[1]) / step[j] * half_step;
    }
  }

  RoundingBound b;
  b.half_step = half_step;
  double most_reach = 0;
  double worst = kNone, lowest = kNone, highest = kNone;
  for (std::size_t k = 0; k < points.size(); ++k) {
    const double isolated_reach = between(at, isolated_at, k), coupled_reach = between(at, coupled_at, k);
    most_reach = std::max(most_reach, isolated_reach);
    const double isolated = magnitude(points[k].s[3][0]);
    const double coupled = magnitude(points[k].s[2][0]);
    const double iso_rise = db_rise(isolated, isolated_reach), iso_fall = db_fall(isolated, isolated_reach);
    if (!std::isfinite(iso_rise)) {
      const double level = points[k].response.row.iso;
      b.null_isolation = b.null_count == 0 ? level : std::min(b.null_isolation, level);
      ++b.null_count;
    } else if (std::max(iso_rise, iso_fall) > b.isolation) {
      b.isolation = std::max(iso_rise, iso_fall);
      b.isolation_f = f[k];
    }
    // Directivity is isolation minus coupling (both dB below the input).
    const double d = directivity(points[k].response.row);
    worst = std::min(worst, d);
    lowest = std::min(lowest, d - iso_fall - db_rise(coupled, coupled_reach));
    highest = std::min(highest, d + iso_rise + db_fall(coupled, coupled_reach));
  }
  b.isolated_reach = -20.0 * std::log10(std::max(most_reach, 1e-30));
  b.directivity_fall = finite(worst - lowest);
  b.directivity_rise = finite(highest - worst);
  return b;
}

}  // namespace brevantis
