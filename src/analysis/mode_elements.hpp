#pragma once
// The circuit of one aperture (or pair) in the even and odd modes: the even
// mode's series reactance and the odd mode's shunt susceptance, from the
// aperture model's three terms, and the guide's TE10 wave at a frequency.
//
// A correction of the two elements may come from outside the console (the
// companion tools' calibrated model): the console never has one.

#include <complex>
#include <string>

#include "state/design_state.hpp"
#include "synthesis/couplng.hpp"

namespace brevantis {

// The TE10 wave of a guide of width a (inches) at f (GHz): the free-space
// and guide wavelengths and the wave impedance (free space's = 1) and its inverse.
struct ModeGuide {
  float l0 = 0, lg0 = 0, z0 = 0, y0 = 0;
};
ModeGuide mode_guide(float a, float f);

// The aperture model's terms on the mode circuits' scale: the even mode's
// series reactance xx (its chain's B = -j xx) and the odd mode's electric
// and longitudinal magnetic susceptances by and bz (C = -j (by + bz)).
struct ApertureTerms {
  float xx = 0, by = 0, bz = 0;
};
ApertureTerms aperture_terms(const Blk3& geometry, const ApertureShape& shape, const GuideWave& wave, float z0,
                             float y0);

// The two elements normalised to the guide's wave impedance: the even
// mode's series impedance z (B / z0) and the odd mode's shunt admittance y
// (C z0). The classical ones are pure reactances, -j xx / z0 and -j (by + bz) z0.
struct NormalisedElements {
  std::complex<double> z, y;
};
NormalisedElements normalised(const ApertureTerms& t, float z0);

// An aperture's two mode circuits: each mode's element in the middle of a
// short length of guide of its own phase (radians; 0 in the classical
// model, where the element alone is the aperture). A lossless hole's four
// waves take exactly two reactances and two such phases.
struct ModeCircuits {
  NormalisedElements elements;
  double even_phase = 0, odd_phase = 0;
};

// An aperture of a chain as a correction sees it: its circuits (as
// corrected), its shape and its centre along the guide (inches from the
// first aperture's).
struct PlacedAperture {
  ModeCircuits circuits;
  float d = 0, x = 0;
  double z = 0;
};

// A correction's change of the chain's waves, in each mode: the reflection
// at the first aperture, the transmission and the reflection at the last.
struct ChainChange {
  std::complex<double> even_near, even_thru, even_far, odd_near, odd_thru, odd_far;
};

// A correction of each aperture's mode circuits at a frequency, and of the
// chain they make.
class ElementCorrection {
 public:
  virtual ~ElementCorrection() = default;
  // The circuits of the aperture `shape` in `geometry` (its pair too) at
  // the wave `wave`, corrected; terms are the classical ones they come from.
  virtual ModeCircuits corrected(const Blk3& geometry, const ApertureShape& shape, const GuideWave& wave,
                                 const ApertureTerms& terms, float z0) const = 0;
  // What the apertures of a chain do to each other besides the TE10 wave
  // between them (count >= 2): none unless a correction says.
  virtual ChainChange chain_change(const Blk3& /*geometry*/, const PlacedAperture* /*apertures*/,
                                   int32_t /*count*/, float /*f*/) const {
    return {};
  }
  // The model in a few words, for every report that rests on it.
  virtual std::string title() const = 0;
};

// What a report says of the model without a correction.
inline constexpr const char* kClassicalModelTitle = "classical (small-aperture theory)";

}  // namespace brevantis
