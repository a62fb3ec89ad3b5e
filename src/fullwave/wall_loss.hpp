#pragma once
// The walls' loss as the model has it, for the full-wave engines: at each
// frequency the surface resistance of the metal (the same rule as the
// model's attenuation, analysis/wglos) and the TE10 attenuation of the
// straight guide it gives, which carries a port's wave to the reference plane.

#include <vector>

namespace brevantis::fullwave {

struct WallLoss {
  double surface_resistance = 0;  // ohms
  double attenuation = 0;         // TE10, nepers per mm
};

// a, b in inches, res in ohm-inch and sr in inch as the model holds them;
// none when the walls are loss-free (res 0).
std::vector<WallLoss> wall_losses(float a, float b, float res, float sr, const std::vector<double>& f_ghz);

}  // namespace brevantis::fullwave
