#pragma once
// Mean squares of the TE10 fields Ey, Hx, Hz over a circular aperture of
// diameter d centred c from the side wall of a guide of width a, sampled at
// the 61 points of a triangular lattice; l0 and lg0 are the free-space and
// guide wavelengths. Never loops forever, whatever d is.
//
// The averaging comes in two steps, so that a sweep can place the lattice of
// an aperture once and sample the fields of every frequency on it: the
// lattice depends on the guide width and the aperture alone, the field
// factors on the frequency alone. wgfavg() is the two in one call, and the
// split gives the same result to the last bit.

#include <array>
#include <cstdint>

namespace brevantis {

inline constexpr int32_t kLatticeHalfRows = 4;  // rows -4 to 4

// The sample points of one aperture: the cross-guide factors of the rows -4
// to 4 and the positions along the guide of the rows with |i| = 0 to 4
// (rows i and -i share them), with the number of points each row takes.
// Left unset until field_lattice() fills it: a sweep holds one per aperture
// and need not clear them first.
struct FieldLattice {
  std::array<float, 2 * kLatticeHalfRows + 1> sinx, cosx;
  std::array<std::array<float, 9>, kLatticeHalfRows + 1> z;
  std::array<int32_t, kLatticeHalfRows + 1> points;
};

// The field factors of one frequency: the standing-wave constant and the Hx
// and Ey amplitudes.
struct FieldWave {
  float term0 = 0;
  float term1 = 0;
  float term2 = 0;
};

void field_lattice(float a, float c, float d, FieldLattice& lattice);
void field_wave(float a, float eta, float l0, float lg0, FieldWave& wave);
void field_means(const FieldLattice& lattice, const FieldWave& wave, float& ey, float& hx, float& hz);

void wgfavg(float a, float c, float d, float eta, float& ey, float& hx, float& hz, float l0, float lg0);

}  // namespace brevantis
