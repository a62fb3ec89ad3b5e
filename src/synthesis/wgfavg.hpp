#pragma once
// Mean squares of the TE10 fields Ey, Hx, Hz over a circular aperture of
// diameter d centred c from the side wall of a guide of width a, sampled at
// the 61 points of a triangular lattice; l0 and lg0 are the free-space and
// guide wavelengths. Never loops forever, whatever d is.

namespace brevantis {

void wgfavg(float a, float c, float d, float eta, float& ey, float& hx, float& hz, float l0, float lg0);

}  // namespace brevantis
