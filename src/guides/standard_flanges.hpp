#pragma once
// The common flanges of the standard rectangular guides: the square cover
// and choke flanges of MIL-DTL-3922 (the UG-.../U numbers) and the square
// plain flanges of IEC 60154-2 (UBR), each with its outline, thickness, bolt
// pattern, bolt-hole diameter and the guide whose bore it takes. A guide's
// default is its MIL cover flange where one is listed, else its IEC one.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brevantis {

struct StandardFlange {
  const char* name;     // "UG-39/U"
  const char* guide;    // "WR-90", as standard_guides names it
  const char* source;   // "MIL-DTL-3922", "IEC 60154-2"
  bool choke = false;   // a choke flange (its groove is left to the standard's sheet)
  bool metric = false;  // its figures are millimetres (IEC), else inches (MIL)
  // Across the broad wall (the guide's a) and across the narrow wall (b):
  // the outline, and the bolt holes' half spacing from the bore's centre,
  // four holes at (+-bolt_a, +-bolt_b).
  double width = 0, height = 0, thickness = 0;
  double bolt_a = 0, bolt_b = 0, bolt_diameter = 0;

  double per_inch() const { return metric ? 25.4 : 1.0; }
};

std::span<const StandardFlange> standard_flanges();

// The flange of that name (case and blanks ignored: "ug-39/u", "UBR 100"), or none.
const StandardFlange* standard_flange_named(std::string_view name);

// The default flange of a standard guide ("WR-90"), or none.
const StandardFlange* default_flange(std::string_view guide);

// The names of every flange listed, as "UG-39/U (WR-90)".
std::vector<std::string> flange_names();

}  // namespace brevantis
