#pragma once
// Coupling coefficient distribution: the Chebyshev and binomial weight
// tables, and the composite list of superimposed arrays.

#include <cstdint>

#include "state/driver_vars.hpp"

namespace brevantis {

// Fills ar(i, j) for 1 <= i <= j <= n with the symmetric weights of a
// j-aperture array (end weights 1): Chebyshev (icvcc other than 2) over the
// band whose edge guide wavelengths are lg1 >= lg2, or binomial (icvcc = 2).
// The caller zeroes rows and columns 1 to n first; 1 <= n <= 50.
void cvcc(int32_t n, float lg1, float lg2, CoefficientTable& ar, int32_t icvcc);

// The composite step: arp(1..ntotal) and their sum total from column n of ar,
// for one array (iconfig = 1) or superimposed arrays (any other iconfig).
// Returns the number of apertures counted; the caller reports a mismatch
// with ntotal.
int32_t composite_step(const CoefficientTable& ar, int32_t n, int32_t iconfig, int32_t nholes,
                       int32_t marrys, int32_t ntotal, ApertureArray& arp, float& total);

}  // namespace brevantis
