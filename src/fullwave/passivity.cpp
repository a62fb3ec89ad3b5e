#include "fullwave/passivity.hpp"

#include <cmath>

#include "text/number_text.hpp"

namespace brevantis::fullwave {

namespace {

constexpr int kIterations = 400;

bool finite(const Matrix& s) {
  for (const auto& row : s) {
    for (const Complex& v : row) {
      if (!std::isfinite(v.real()) || !std::isfinite(v.imag())) return false;
    }
  }
  return true;
}

}  // namespace

double largest_singular_value(const Matrix& s) {
  // Power iteration on S^H S, from a start no coupler's matrix is orthogonal to.
  std::array<Complex, 4> v{Complex(1, 0.1), Complex(0.7, -0.3), Complex(0.4, 0.9), Complex(-0.5, 0.2)};
  double value = 0;
  for (int it = 0; it < kIterations; ++it) {
    std::array<Complex, 4> sv{}, w{};
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) sv[i] += s[i][j] * v[j];
    }
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) w[i] += std::conj(s[j][i]) * sv[j];
    }
    double norm = 0;
    for (const Complex& x : w) norm += std::norm(x);
    norm = std::sqrt(norm);
    if (norm == 0) return 0;
    for (int i = 0; i < 4; ++i) v[i] = w[i] / norm;
    value = norm;  // the eigenvalue of S^H S, for a unit v
  }
  return std::sqrt(value);
}

std::string unphysical_matrices(const std::vector<Matrix>& s, const std::vector<double>& f_ghz) {
  for (size_t k = 0; k < s.size(); ++k) {
    const std::string at = k < f_ghz.size() ? shortest(static_cast<float>(f_ghz[k])) + " GHz" : "frequency " + std::to_string(k + 1);
    if (!finite(s[k])) return "a non-finite matrix entry at " + at;
  }
  for (size_t k = 0; k < s.size(); ++k) {
    const double sv = largest_singular_value(s[k]);
    if (sv > 1 + kPassivityTolerance) {
      const std::string at = k < f_ghz.size() ? shortest(static_cast<float>(f_ghz[k])) + " GHz" : "frequency " + std::to_string(k + 1);
      return "a non-passive matrix at " + at + " (largest singular value " + fixed(sv, 3) + ")";
    }
  }
  return "";
}

std::string unphysical_estimate(const std::vector<FullWavePoint>& points, const std::vector<double>& f_ghz) {
  std::vector<Matrix> s;
  for (const FullWavePoint& p : points) s.push_back(p.s);
  return unphysical_matrices(s, f_ghz);
}

}  // namespace brevantis::fullwave
