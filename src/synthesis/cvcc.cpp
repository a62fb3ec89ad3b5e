// The Chebyshev and binomial weight tables.
//
// The work table ak holds, column c, the cosine expansion of the polynomial
// of order c-1 (row 1 twice the constant term), built one diagonal at a time
// by the Chebyshev recurrence and then divided by its leading coefficient.
// Only entries whose column minus row is even are written or read.
//
// The table is built in single precision. For a narrow band (xo large) and
// many elements the unnormalised entries, which grow like xo^(c-1), overflow
// single precision; only then is the table built again in a wider type, and
// the normalised weights are rounded to single precision. Every table that
// fits in single precision is therefore exactly the single-precision one.

#include "synthesis/cvcc.hpp"

#include <cmath>

#include "state/constants.hpp"

namespace brevantis {
namespace {

template <class T>
using WorkTable = Indexed2<T, kMaxApertures, kMaxApertures>;

// A real raised to an integer power by binary powering, as the run-time
// library of the original compiler does it.
template <class T>
T integer_power(T x, int32_t m) {
  int32_t n = m < 0 ? -m : m;
  T y = (n % 2 != 0) ? x : T(1);
  while ((n >>= 1) != 0) {
    x = x * x;
    if (n % 2 != 0) y = y * x;
  }
  return m < 0 ? T(1) / y : y;
}

// Whether every entry of the diagonals written so far (column minus row even,
// columns 1 to n) is finite.
template <class T>
bool all_finite(const WorkTable<T>& ak, int32_t n) {
  for (int32_t c = 1; c <= n; ++c) {
    for (int32_t r = 1 + (c - 1) % 2; r <= c; r += 2) {
      if (!std::isfinite(ak(r, c))) return false;
    }
  }
  return true;
}

// The work table for n elements: recurrence, normalisation, unit diagonal.
// Returns false when an entry is not finite in the type T.
template <class T>
bool build_work_table(int32_t n, T xo, bool binomial, WorkTable<T>& ak) {
  ak(1, 1) = binomial ? T(0) : T(2);
  for (int32_t i = 2; i <= n; ++i) ak(i, i) = integer_power(xo, i - 1);

  // Each pass fills the diagonal j-1 places above the main one. The binomial
  // law is the plain product by 2 cos(theta): nothing is subtracted.
  if (n > 2) {
    for (int32_t j = 3; j <= n; j += 2) {
      const T older = binomial ? T(0) : ak(1, j - 2);
      ak(1, j) = T(2) * xo * ak(2, j - 1) - older;
      if (j < n) {
        for (int32_t k = 2; k <= n - j + 1; ++k) {
          const T back = binomial ? T(0) : ak(k, k + j - 3);
          ak(k, k + j - 1) = (ak(k - 1, k + j - 2) + ak(k + 1, k + j - 2)) * xo - back;
        }
      }
    }
  }
  if (!all_finite(ak, n)) return false;

  if (n > 2) {
    for (int32_t j = 3; j <= n; j += 2) {
      ak(1, j) = ak(1, j) / ak(j, j);
      if (j < n) {
        for (int32_t k = 2; k <= n - j + 1; ++k) {
          ak(k, k + j - 1) = ak(k, k + j - 1) / ak(k + j - 1, k + j - 1);
        }
      }
    }
  }
  for (int32_t i = 1; i <= n; ++i) ak(i, i) = T(1);
  return all_finite(ak, n);
}

// Places the cosine coefficients of each column symmetrically about the
// centre of its array: the aperture s spacings from the centre gets the
// coefficient of cos(2s theta).
template <class T>
void fill_weights(int32_t n, const WorkTable<T>& ak, CoefficientTable& ar) {
  for (int32_t j = 3; j <= n; ++j) {
    if (j % 2 != 0) {
      const int32_t m = (j + 1) / 2;
      ar(m, j) = static_cast<float>(ak(1, j));
      for (int32_t s = 1; s <= (j - 1) / 2; ++s) {
        const float w = static_cast<float>(ak(2 * s + 1, j));
        ar(m + s, j) = w;
        ar(m - s, j) = w;
      }
    } else {
      for (int32_t s = 1; s <= j / 2; ++s) {
        const float w = static_cast<float>(ak(2 * s, j));
        ar(j / 2 + s, j) = w;
        ar(j / 2 + 1 - s, j) = w;
      }
    }
  }
  ar(1, 1) = 1.0f;
  if (n >= 2) {
    ar(1, 2) = 1.0f;
    ar(2, 2) = 1.0f;
  }
}

// Builds the table in T and fills ar from it; false (ar untouched) when an
// entry is not finite in T, unless the weights are wanted whatever they are.
template <class T>
bool weights_in(int32_t n, float xo, bool binomial, CoefficientTable& ar, bool whatever = false) {
  WorkTable<T> ak;
  if (!build_work_table<T>(n, static_cast<T>(xo), binomial, ak) && !whatever) return false;
  fill_weights(n, ak, ar);
  return true;
}

}  // namespace

void cvcc(int32_t n, float lg1, float lg2, CoefficientTable& ar, int32_t icvcc) {
  if (n < 1 || n > kMaxApertures) return;

  const float p = lg1 / lg2;
  const float phi1 = pi / (p + 1.0f);
  float xo = 1.0f / std::cos(phi1);
  const bool binomial = icvcc == 2;
  if (binomial) xo = 1.0f;

  if (weights_in<float>(n, xo, binomial, ar)) return;
  if (weights_in<double>(n, xo, binomial, ar)) return;
  // Finite for every band with lg1 >= lg2 > 0; inputs that are not numbers
  // give weights that are not numbers.
  weights_in<long double>(n, xo, binomial, ar, true);
}

}  // namespace brevantis
