#pragma once
// The aperture coupling model of one coupling position (one hole, or a pair
// of holes at x and a - x), at the guide wavelength lg0.
//   icode <= 1: inverse, first estimate of the diameter d for coupling cr;
//   icode == 2: forward without wall thickness: cr, xx, by, bz from d;
//   icode > 2 : forward with the wall thickness t.
// Reads a, b, t, x and pair of the geometry.
//
// A sweep models the same apertures at many frequencies, so the forward
// model also comes in parts: guide_wave() holds what every aperture shares
// at one guide wavelength, shape_aperture() what one aperture needs whatever
// the frequency, and model_aperture() puts the two together. couplng() is
// those three in one call; the parts give its results to the last bit.

#include <cstdint>

#include "state/design_state.hpp"
#include "synthesis/wgfavg.hpp"

namespace brevantis {

// The guide at the guide wavelength lg0.
struct GuideWave {
  float lc10 = 0;         // TE10 cut-off wavelength, 2a
  float l0 = 0;           // free-space wavelength
  float ak = 0;           // free-space wave number
  float power = 0;        // power of the mode for a unit Hz at the side wall
  float lc10_by_lg0 = 0;  // Hx amplitude
  float lg0_by_l0 = 0;    // Ey to Hx
  FieldWave field;        // field factors of the averaging
};

// One aperture of diameter d at the edge distance x of the geometry.
struct ApertureShape {
  float d = 0;
  float x = 0;
  float sin_thetax = 0, cos_thetax = 0;  // cross-guide factors of the centre fields
  float aet = 0, amt = 0;                // effective wall thickness, electric and magnetic mode
  float lce = 0, lch = 0;                // cut-off wavelengths of the hole's electric and magnetic mode
  float v = 0;                           // d^3/6
  FieldLattice lattice;
};

// Twice the wall's thickness over the diameter above which the effective
// thickness takes the thick wall's formula (below, the thin wall's).
inline constexpr float thick_wall_ratio = 0.2f;

void guide_wave(const Blk3& geometry, float lg0, GuideWave& wave);
// icode as for couplng(), 2 or more.
void shape_aperture(const Blk3& geometry, float d, int32_t icode, ApertureShape& shape);
void model_aperture(const Blk3& geometry, const ApertureShape& shape, const GuideWave& wave, float& cr, float& xx,
                    float& by, float& bz);

void couplng(const Blk3& geometry, float& cr, float& d, float& xx, float& by, float& bz, float lg0,
             int32_t icode);

}  // namespace brevantis
