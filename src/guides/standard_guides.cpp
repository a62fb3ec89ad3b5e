#include "guides/standard_guides.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

namespace brevantis {

namespace {

// The series as EIA RS-261-B (WR3 to WR2300) and IEC 60153-2 (ordinary
// rectangular waveguides) give it: inside width and height in inches, the
// recommended band in GHz, and the wall of the drawn tubing of MIL-DTL-85/1
// (outside minus inside dimensions, halved). Cross-checked against the
// cross-reference tables of Spinner TD-00036 and of RF Cafe's "Waveguide &
// Flange Selection Guide". The sizes below WR-10 are cut in blocks with round
// flanges and have no standard wall. The British WG numbers are those of
// the RCSC series beside them (WG16 is WR-90, WG9A WR-340, WG11A WR-229).
constexpr std::array<StandardGuide, 34> kGuides{{
    {"WR-2300", "R3", 0.32f, 0.45f, 23.0f, 11.5f, 0.125f, "WG0.0"},
    {"WR-2100", "R4", 0.35f, 0.50f, 21.0f, 10.5f, 0.125f, "WG0"},
    {"WR-1800", "R5", 0.45f, 0.63f, 18.0f, 9.0f, 0.125f, "WG1"},
    {"WR-1500", "R6", 0.50f, 0.75f, 15.0f, 7.5f, 0.125f, "WG2"},
    {"WR-1150", "R8", 0.63f, 0.97f, 11.5f, 5.75f, 0.125f, "WG3"},
    {"WR-975", "R9", 0.75f, 1.15f, 9.75f, 4.875f, 0.125f, "WG4"},
    {"WR-770", "R12", 0.97f, 1.45f, 7.7f, 3.85f, 0.125f, "WG5"},
    {"WR-650", "R14", 1.15f, 1.72f, 6.5f, 3.25f, 0.08f, "WG6"},
    {"WR-510", "R18", 1.45f, 2.2f, 5.1f, 2.55f, 0.08f, "WG7"},
    {"WR-430", "R22", 1.72f, 2.6f, 4.3f, 2.15f, 0.08f, "WG8"},
    {"WR-340", "R26", 2.2f, 3.3f, 3.4f, 1.7f, 0.08f, "WG9A"},
    {"WR-284", "R32", 2.6f, 3.95f, 2.84f, 1.34f, 0.08f, "WG10"},
    {"WR-229", "R40", 3.3f, 4.9f, 2.29f, 1.145f, 0.064f, "WG11A"},
    {"WR-187", "R48", 3.95f, 5.85f, 1.872f, 0.872f, 0.064f, "WG12"},
    {"WR-159", "R58", 4.9f, 7.05f, 1.59f, 0.795f, 0.064f, "WG13"},
    {"WR-137", "R70", 5.85f, 8.2f, 1.372f, 0.622f, 0.064f, "WG14"},
    {"WR-112", "R84", 7.05f, 10.0f, 1.122f, 0.497f, 0.064f, "WG15"},
    {"WR-90", "R100", 8.2f, 12.4f, 0.9f, 0.4f, 0.05f, "WG16"},
    {"WR-75", "R120", 10.0f, 15.0f, 0.75f, 0.375f, 0.05f, "WG17"},
    {"WR-62", "R140", 12.4f, 18.0f, 0.622f, 0.311f, 0.04f, "WG18"},
    {"WR-51", "R180", 15.0f, 22.0f, 0.51f, 0.255f, 0.04f, "WG19"},
    {"WR-42", "R220", 18.0f, 26.5f, 0.42f, 0.17f, 0.04f, "WG20"},
    {"WR-34", "R260", 22.0f, 33.0f, 0.34f, 0.17f, 0.04f, "WG21"},
    {"WR-28", "R320", 26.5f, 40.0f, 0.28f, 0.14f, 0.04f, "WG22"},
    {"WR-22", "R400", 33.0f, 50.0f, 0.224f, 0.112f, 0.04f, "WG23"},
    {"WR-19", "R500", 40.0f, 60.0f, 0.188f, 0.094f, 0.04f, "WG24"},
    {"WR-15", "R620", 50.0f, 75.0f, 0.148f, 0.074f, 0.04f, "WG25"},
    {"WR-12", "R740", 60.0f, 90.0f, 0.122f, 0.061f, 0.04f, "WG26"},
    {"WR-10", "R900", 75.0f, 110.0f, 0.1f, 0.05f, 0.04f, "WG27"},
    {"WR-8", "R1200", 90.0f, 140.0f, 0.08f, 0.04f, std::nullopt, "WG28"},
    {"WR-6", "R1400", 110.0f, 170.0f, 0.065f, 0.0325f, std::nullopt, "WG29"},
    {"WR-5", "R1800", 140.0f, 220.0f, 0.051f, 0.0255f, std::nullopt, "WG30"},
    {"WR-4", "R2200", 170.0f, 260.0f, 0.043f, 0.0215f, std::nullopt, "WG31"},
    {"WR-3", "R2600", 220.0f, 325.0f, 0.034f, 0.017f, std::nullopt, "WG32"},
}};

std::span<const StandardGuide> series() { return kGuides; }

// Lower case, without blanks, hyphens or underscores: "WR 90" and "wr-90" are "wr90".
std::string folded(std::string_view name) {
  std::string s;
  for (const char c : name) {
    if (c == ' ' || c == '-' || c == '_' || c == '\t') continue;
    s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return s;
}

// The size number after the series' letters, if the rest is one.
std::optional<double> size_number(std::string_view rest) {
  double v = 0;
  const auto r = std::from_chars(rest.data(), rest.data() + rest.size(), v);
  if (r.ec != std::errc() || r.ptr != rest.data() + rest.size() || !(v > 0)) return std::nullopt;
  return v;
}

double number_of(const char* name, std::size_t letters) {
  return *size_number(folded(name).substr(letters));
}

}  // namespace

std::span<const StandardGuide> standard_guides() { return series(); }

const StandardGuide* standard_guide_named(std::string_view name) {
  const std::string f = folded(name);
  for (const StandardGuide& g : series()) {
    if (f == folded(g.eia) || (*g.iec != '\0' && f == folded(g.iec)) || f == folded(g.wg)) return &g;
  }
  // "WR-6.5" is the newer name of WR-6; "WR-090" a padded one.
  if (f.rfind("wr", 0) == 0) {
    if (const std::optional<double> n = size_number(f.substr(2))) {
      for (const StandardGuide& g : series()) {
        const double own = number_of(g.eia, 2);
        if (*n == own || (own == 6 && *n == 6.5)) return &g;
      }
    }
  } else if (f.rfind("r", 0) == 0) {
    if (const std::optional<double> n = size_number(f.substr(1))) {
      for (const StandardGuide& g : series()) {
        if (*g.iec != '\0' && *n == number_of(g.iec, 1)) return &g;
      }
    }
  }
  return nullptr;
}

const StandardGuide* standard_guide_sized(float a, float b) {
  constexpr float kPrinted = 0.00005f;  // half the last of a report's four decimals
  for (const StandardGuide& g : series()) {
    if (std::fabs(a - g.a) <= kPrinted && std::fabs(b - g.b) <= kPrinted) return &g;
  }
  return nullptr;
}

std::string guide_names(const StandardGuide& g) {
  return *g.iec == '\0' ? std::string(g.eia) : std::string(g.eia) + " (" + g.iec + ")";
}

std::vector<std::string> nearest_guide_names(std::string_view name) {
  const std::string f = folded(name);
  const bool iec = f.rfind("r", 0) == 0;
  const std::optional<double> n = size_number(f.substr(iec ? 1 : f.rfind("wr", 0) == 0 ? 2 : 0));
  if (!n) return {guide_names(series().front()) + " to " + guide_names(series().back())};
  // Sizes run in a geometric series: nearness is by ratio.
  std::vector<std::pair<double, const StandardGuide*>> by_distance;
  for (const StandardGuide& g : series()) {
    by_distance.push_back({std::fabs(std::log(*n / number_of(iec ? g.iec : g.eia, iec ? 1 : 2))), &g});
  }
  std::stable_sort(by_distance.begin(), by_distance.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<std::string> names;
  for (std::size_t k = 0; k < 3; ++k) names.push_back(guide_names(*by_distance[k].second));
  return names;
}

}  // namespace brevantis
