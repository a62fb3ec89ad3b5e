#pragma once
// Conductor attenuation ac (dB per foot) of the TE10 mode in a guide a by b
// inches at f GHz, wall resistivity res (ohm-inch) and RMS roughness sr (inch).

namespace brevantis {

void wglos(float a, float& ac, float b, float f, float res, float sr);

// The surface resistance (ohms) wglos takes for the wall at f GHz: a smooth
// wall's, raised by roughness up to a factor of two.
float surface_resistance(float f, float res, float sr);

}  // namespace brevantis
