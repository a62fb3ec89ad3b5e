// How the rim of a hole converges on the engine's grid, without the
// staircase: a square opening (side 0.25 in, centre 0.2 in from the side
// wall of WR-90, wall 0.05 in) whose sides lie on grid lines at every count
// of cells across it. Through the wall a third as many cells, as the named
// levels have. Each count's coupling at 8.2, 10.3 and 12.4 GHz, then lines
// in h and in h^(2/3) and the sum of both fitted to them, each with its
// value at zero cell size and its rms residual.
//   bench_fullwave_square_hole [THREADS [COUNT...]]   (default 2; 12 15 18 21 24 30)
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "fullwave/level_run.hpp"

using namespace brevantis::fullwave;

namespace {

constexpr std::array<double, 3> kFrequencies{8.2, 10.3, 12.4};

struct Fit {
  double at_zero = 0, rms = 0;
};

// Least squares of v on the columns 1, h^p for each p in `orders`.
Fit least_squares(const std::vector<double>& h, const std::vector<double>& v, const std::vector<double>& orders) {
  const size_t n = orders.size() + 1;
  std::vector<std::vector<double>> a(n, std::vector<double>(n + 1, 0));
  auto column = [&](size_t j, double x) { return j == 0 ? 1.0 : std::pow(x, orders[j - 1]); };
  for (size_t k = 0; k < h.size(); ++k) {
    for (size_t i = 0; i < n; ++i) {
      for (size_t j = 0; j < n; ++j) a[i][j] += column(i, h[k]) * column(j, h[k]);
      a[i][n] += column(i, h[k]) * v[k];
    }
  }
  for (size_t i = 0; i < n; ++i) {  // Gauss-Jordan; the normal equations are positive definite
    for (size_t r = 0; r < n; ++r) {
      if (r == i) continue;
      const double f = a[r][i] / a[i][i];
      for (size_t j = i; j <= n; ++j) a[r][j] -= f * a[i][j];
    }
  }
  std::vector<double> c(n);
  for (size_t i = 0; i < n; ++i) c[i] = a[i][n] / a[i][i];
  Fit f{c[0], 0};
  for (size_t k = 0; k < h.size(); ++k) {
    double model = 0;
    for (size_t j = 0; j < n; ++j) model += c[j] * column(j, h[k]);
    f.rms += (v[k] - model) * (v[k] - model) / static_cast<double>(h.size());
  }
  f.rms = std::sqrt(f.rms);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  RunControl control;
  control.threads = argc > 1 ? std::atoi(argv[1]) : 2;
  std::vector<int> counts;
  for (int k = 2; k < argc; ++k) counts.push_back(std::atoi(argv[k]));
  if (counts.empty()) counts = {12, 15, 18, 21, 24, 30};

  CouplerModel m = from_inches(0.9, 0.4, 0.05, {{0, 0.2, 0.25}});
  m.holes[0].square = true;
  const VerifyBand band{8.2, 12.4, {kFrequencies.begin(), kFrequencies.end()}};
  std::vector<double> cells;
  std::vector<std::vector<double>> coupling(kFrequencies.size());
  for (int n : counts) {
    // An odd count puts the sides on lines when the lattice is offset by half a cell.
    const MeshLevel level{"square" + std::to_string(n), static_cast<double>(n), (n + 1) / 3, 20, n % 2 ? 0.5 : 0};
    LevelResult r;
    const auto start = std::chrono::steady_clock::now();
    const std::string error = run_level(m, level, band, control, "square-hole-scratch-" + std::to_string(getpid()), r);
    if (!error.empty()) {
      std::fprintf(stderr, "%d cells across: %s\n", n, error.c_str());
      return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cells.push_back(r.grid.hole_cell);
    std::printf("%2d cells across, cell %.4f mm, %ld cells, %.0f s:", n, r.grid.hole_cell, r.grid.cells(), seconds);
    for (size_t k = 0; k < kFrequencies.size(); ++k) {
      coupling[k].push_back(-20 * std::log10(std::abs(r.s[k][2][0])));
      std::printf("  %.3f dB", coupling[k].back());
    }
    std::printf("\n");
    std::fflush(stdout);
  }
  if (cells.size() < 4) return 0;
  for (size_t k = 0; k < kFrequencies.size(); ++k) {
    const Fit first = least_squares(cells, coupling[k], {1});
    const Fit edge = least_squares(cells, coupling[k], {2.0 / 3.0});
    const Fit both = least_squares(cells, coupling[k], {2.0 / 3.0, 1});
    std::printf("%.1f GHz at zero cell size: h %.3f dB (rms %.3f), h^(2/3) %.3f dB (rms %.3f), both %.3f dB (rms %.4f)\n",
                kFrequencies[k], first.at_zero, first.rms, edge.at_zero, edge.rms, both.at_zero, both.rms);
  }
}
