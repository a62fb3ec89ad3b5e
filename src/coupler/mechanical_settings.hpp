#pragma once
// The [mechanical] section of a design file, checked and settled: what the
// shop needs beyond the common wall to make the whole coupler (the bodies,
// the flanges, the isolated port's load) and the title blocks' fields. The
// section is optional; without it the design's files are the wall's alone.

#include <optional>
#include <string>

#include "coupler/design_checks.hpp"
#include "coupler/design_file.hpp"
#include "guides/standard_flanges.hpp"

namespace brevantis {

enum class Construction { split_block, two_guides };
enum class Termination { load, flange };

struct MechanicalSettings {
  std::string part_number, revision = "A", drawn, checked;
  std::string material = "ALUMINIUM 6061-T6";
  std::string finish;  // empty: the guide's inside roughness limit
  std::string general_tolerance;  // empty: the drawing unit's usual one
  Construction construction = Construction::split_block;
  const StandardFlange* flange = nullptr;
  double lead_in = 0, lead_out = 0;  // inches, from the first hole's near edge and the last hole's far edge
  Termination termination = Termination::load;
  double load_length = 0;  // inches
  std::string load_material = "ABSORBER";
};

// Returns an empty string, or the fault in one line; out is empty when the
// file has no [mechanical] section. The leads and the load default to what
// the flange and the guide need (coupler_parts says how).
std::string check_mechanical(const DesignFile& f, const Design& d, std::optional<MechanicalSettings>& out);

}  // namespace brevantis
