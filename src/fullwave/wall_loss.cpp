#include "fullwave/wall_loss.hpp"

#include "analysis/wglos.hpp"

namespace brevantis::fullwave {

namespace {

constexpr double kNepersPerDecibel = 0.11512925464970229;  // ln(10) / 20
constexpr double kMillimetresPerFoot = 304.8;

}  // namespace

std::vector<WallLoss> wall_losses(float a, float b, float res, float sr, const std::vector<double>& f_ghz) {
  std::vector<WallLoss> out;
  if (res == 0.0f) return out;
  for (double f : f_ghz) {
    float ac = 0;
    wglos(a, ac, b, static_cast<float>(f), res, sr);
    out.push_back({surface_resistance(static_cast<float>(f), res, sr), ac * kNepersPerDecibel / kMillimetresPerFoot});
  }
  return out;
}

}  // namespace brevantis::fullwave
