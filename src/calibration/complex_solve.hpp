#pragma once
// A small dense complex system solved in place by Gaussian elimination
// with partial pivoting.

#include <complex>
#include <cstddef>
#include <vector>

namespace brevantis::calibration {

// Solves m x = r for every column of r (n x columns, row-major), m n x n
// row-major; both are overwritten, r with the solutions. False when m is
// singular to working precision.
bool solve_in_place(std::vector<std::complex<double>>& m, std::vector<std::complex<double>>& r, std::size_t n,
                    std::size_t columns);

}  // namespace brevantis::calibration
