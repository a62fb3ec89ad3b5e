#pragma once
// The apertures of a coupler as coupled scatterers: each is driven by the
// incident TE10 wave and by the fields its neighbours scatter into every
// mode of the guide, the evanescent ones too, which the chain of mode
// circuits leaves out.
//
// In one mode of the coupler (even or odd) an aperture is a scatterer on
// the broad wall of one guide: a normal electric dipole and a tangential
// magnetic dipole (one polarisability for its x and z components, as a
// round hole has), excited by the local field. Their strengths come from
// the aperture's own reflection and transmission in that mode (the dressed
// scattering of the hole alone, so that the model keeps each hole as the
// calibration has it): the part of the wave scattered equally both ways
// is the electric and the longitudinal magnetic dipole's, the part of
// opposite sign the transverse magnetic dipole's. A dipole radiates each
// mode of the guide in proportion to that mode's field at the hole over
// the mode's norm; at a neighbour the mode has decayed by exp(-alpha |dz|),
// and both holes' finite size weighs each mode by how the hole answers the
// mode's variation over it (hole_response) against the TE10 wave's.
//
// A large hole also answers the field's gradient over it: a magnetic
// quadrupole, in theory's proportion to the magnetic dipole (16 r^2 / 15 in
// a thin screen) times a share calibrated with the near-field factor on the
// engine's two-hole runs. It is what holds the interaction of holes a third
// of a wavelength across, whose neighbours' evanescent fields change by
// several times over them; its strength comes with the dipoles' from the
// aperture's own scattering.
//
// The change this makes is the coupled scatterers' response with every
// mode less their response with the TE10 mode alone: none for one
// aperture, and the TE10 wave's own multiple scattering stays the chain's.

#include <array>
#include <complex>
#include <cstddef>

namespace brevantis::calibration {

struct ChainAperture {
  double z = 0;       // centre along the guide, inches from the first aperture's
  double x = 0;       // its hole's centre from the side wall (a pair's other hole at a - x)
  double radius = 0;  // of its holes
  bool pair = false;
  // The aperture's own reflection and transmission in the even mode [0]
  // and the odd mode [1].
  std::array<std::complex<double>, 2> reflection{}, transmission{1.0, 1.0};
};

// The change of a mode's reflection at the first aperture, transmission
// from the first to the last and reflection at the last.
struct ModeChange {
  std::complex<double> near, thru, far;
};

// Apertures in order along a guide a x b (inches) at the free-space
// wavenumber k (1/inch): the even mode's change [0] and the odd mode's [1]
// (the modes above TE10 that are not evanescent there are left out).
std::array<ModeChange, 2> evanescent_change(const ChainAperture* apertures, std::size_t count, double a, double b,
                                            double k);

}  // namespace brevantis::calibration
