#include "calibration/complex_solve.hpp"

#include <cmath>
#include <utility>

namespace brevantis::calibration {

bool solve_in_place(std::vector<std::complex<double>>& m, std::vector<std::complex<double>>& r, std::size_t n,
                    std::size_t columns) {
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t pivot = k;
    for (std::size_t i = k + 1; i < n; ++i) {
      if (std::abs(m[i * n + k]) > std::abs(m[pivot * n + k])) pivot = i;
    }
    if (!(std::abs(m[pivot * n + k]) > 1e-300)) return false;
    if (pivot != k) {
      for (std::size_t j = 0; j < n; ++j) std::swap(m[k * n + j], m[pivot * n + j]);
      for (std::size_t c = 0; c < columns; ++c) std::swap(r[k * columns + c], r[pivot * columns + c]);
    }
    for (std::size_t i = k + 1; i < n; ++i) {
      const std::complex<double> f = m[i * n + k] / m[k * n + k];
      if (f == 0.0) continue;
      // The complex products spelt out (as the compiler forms them) so that
      // the row's update vectorises.
      const double fr = f.real(), fi = f.imag();
      double* to = reinterpret_cast<double*>(m.data() + i * n);
      const double* from = reinterpret_cast<const double*>(m.data() + k * n);
      for (std::size_t j = 2 * k; j < 2 * n; j += 2) {
        const double ar = from[j], ai = from[j + 1];
        to[j] -= fr * ar - fi * ai;
        to[j + 1] -= fr * ai + fi * ar;
      }
      for (std::size_t c = 0; c < columns; ++c) r[i * columns + c] -= f * r[k * columns + c];
    }
  }
  for (std::size_t k = n; k-- > 0;) {
    for (std::size_t c = 0; c < columns; ++c) {
      std::complex<double> s = r[k * columns + c];
      for (std::size_t j = k + 1; j < n; ++j) s -= m[k * n + j] * r[j * columns + c];
      r[k * columns + c] = s / m[k * n + k];
    }
  }
  return true;
}

}  // namespace brevantis::calibration
