#pragma once
// The standard rectangular waveguides: every EIA WR size with its IEC R name,
// its inside dimensions, its recommended band and, where one is standard, its
// wall. A guide is found by any of its names as engineers write them
// ("WR-90", "WR90", "wr 90", "R100", "r-100", the British "WG16", "wg-16");
// an unknown name is answered with the nearest sizes.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brevantis {

struct StandardGuide {
  const char* eia;  // "WR-90"
  const char* iec;  // "R100"; empty where the IEC has no R name for the size
  float low, high;  // recommended band, GHz
  float a, b;       // inside width and height, inches
  std::optional<float> wall;  // standard wall thickness, inches; none for sizes cut in blocks
  const char* wg = "";        // the British name: "WG16"
};

// Every size, from the largest (WR-2300) to the smallest (WR-3).
std::span<const StandardGuide> standard_guides();

// The guide of that name, in any of the usual spellings, or none.
const StandardGuide* standard_guide_named(std::string_view name);

// The guide of inside width a and height b (inches, as a report's four
// decimals give them: within 0.00005 in), or none.
const StandardGuide* standard_guide_sized(float a, float b);

// The names of the sizes nearest to an unknown name ("WR-91": WR-90, WR-75,
// WR-112), as "WR-90 (R100)"; the whole series' range when the name holds no
// size number.
std::vector<std::string> nearest_guide_names(std::string_view name);

// "WR-90 (R100)", or "WR-650" for a size without an IEC name.
std::string guide_names(const StandardGuide& g);

}  // namespace brevantis
