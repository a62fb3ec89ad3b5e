#pragma once
// Whether a full-wave answer can be a coupler's at all: every entry finite,
// and no frequency where the matrix gives out more power than goes in (its
// largest singular value above 1 by more than the engines' accuracy). An
// answer that fails is refused, never delivered.

#include <string>
#include <vector>

#include "fullwave/verify_estimate.hpp"

namespace brevantis::fullwave {

// The accuracy of a lossless coupler's power balance the engines keep: the
// finite elements 1e-5, a converged FDTD run some 1e-3.
inline constexpr double kPassivityTolerance = 0.005;

// The largest singular value of a matrix.
double largest_singular_value(const Matrix& s);

// Empty, or what is wrong ("a non-passive matrix at 3.1 GHz (largest
// singular value 1.108)", "a non-finite entry at ...").
std::string unphysical_matrices(const std::vector<Matrix>& s, const std::vector<double>& f_ghz);
std::string unphysical_estimate(const std::vector<FullWavePoint>& points, const std::vector<double>& f_ghz);

}  // namespace brevantis::fullwave
