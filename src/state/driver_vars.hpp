#pragma once
// The main driver's own variables: the aperture spacing, the coupling factor,
// the coupling law and the per-aperture arrays. Aperture 1 is at the input
// end; only entries 1 to ntotal are meaningful.

#include <cstdint>

#include "state/indexed.hpp"

namespace brevantis {

inline constexpr int32_t kMaxApertures = 50;

using ApertureArray = Indexed<float, kMaxApertures>;
using CoefficientTable = Indexed2<float, kMaxApertures, kMaxApertures>;

struct DriverVars {
  float qwave = 0;     // aperture spacing, inches
  float coup = 0;      // midband coupling factor, dB (0 in analysis)
  int32_t icvcc = 0;   // 1 Chebyshev, 2 binomial, 0 in analysis

  CoefficientTable ar;  // column j: weights of a j-aperture array
  ApertureArray arp;    // relative coefficient of each aperture of the composite
  float total = 0;      // sum of arp
  ApertureArray cr;     // voltage coupling coefficients
  ApertureArray crp;    // corrected coefficients (analysis: coupling of the given hole)
  ApertureArray dia;    // diameters, inches
  ApertureArray edge;   // edge distances, inches
  ApertureArray al;     // spacing to the next aperture, inches; al(ntotal) = 0
  ApertureArray xx;     // X/Zo
  ApertureArray by;     // BY/Yo
  ApertureArray bz;     // BZ/Yo
};

}  // namespace brevantis
