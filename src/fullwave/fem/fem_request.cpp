#include "fullwave/fem/fem_request.hpp"

#include <cstdio>
#include <sstream>

namespace brevantis::fullwave::fem {

namespace {

// Every digit a double needs to come back as itself.
std::string num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
}

std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned char>(c));
      out += buffer;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

double guide_cell(double f_high_ghz) { return kLightMillimetresPerNanosecond / f_high_ghz / kGuideCellsPerWavelength; }

std::string request_json(const CouplerModel& m, const VerifyBand& band, const FemLevel& level,
                         const std::vector<WallLoss>& walls) {
  std::ostringstream s;
  s << "{\n  \"a\": " << num(m.a) << ", \"b\": " << num(m.b) << ", \"t\": " << num(m.t) << ",\n  \"holes\": [";
  for (size_t k = 0; k < m.holes.size(); ++k) {
    const Hole& h = m.holes[k];
    s << (k ? ",\n    " : "\n    ") << "{\"z\": " << num(h.z) << ", \"x\": " << num(h.x)
      << ", \"diameter\": " << num(h.diameter) << "}";
  }
  s << "],\n  \"f_low\": " << num(band.f_low) << ", \"f_high\": " << num(band.f_high) << ",\n  \"frequencies\": [";
  for (size_t k = 0; k < band.f_ghz.size(); ++k) s << (k ? ", " : "") << num(band.f_ghz[k]);
  s << "],\n  \"level\": " << quoted(level.name) << ", \"rim_cells\": " << level.rim_cells
    << ", \"degree\": " << level.degree << ", \"h_far\": " << num(guide_cell(band.f_high));
  if (!walls.empty()) {
    // Each frequency's surface resistance (ohms) and TE10 attenuation (Np/mm).
    s << ",\n  \"walls\": [";
    for (size_t k = 0; k < walls.size(); ++k) {
      s << (k ? ", " : "") << "[" << num(walls[k].surface_resistance) << ", " << num(walls[k].attenuation) << "]";
    }
    s << "]";
  }
  s << "\n}\n";
  return s.str();
}

}  // namespace brevantis::fullwave::fem
