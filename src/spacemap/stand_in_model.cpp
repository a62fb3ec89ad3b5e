#include "spacemap/stand_in_model.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace brevantis::spacemap {

namespace {

constexpr double kLargestShift = 0.1;     // inches
constexpr double kLongestWait = 600;      // seconds
constexpr auto kWaitSlice = std::chrono::milliseconds(20);

// The whole text must be consumed: "0.01x" fails, as do empty text and infinities. A failure can
// still have written out.
bool number(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(out);
}

}  // namespace

std::string read_stand_in(const std::string& text, StandIn& out) {
  const std::size_t comma = text.find(',');
  // Filled locally so that out stays unchanged when either part is refused.
  StandIn s;
  if (!number(text.substr(0, comma), s.diameter_shift) || std::fabs(s.diameter_shift) > kLargestShift) {
    return "the stand-in's diameter shift must be a number of inches within +-0.1: " + text;
  }
  // "0.01" alone keeps seconds at 0, while "0.01," is refused because its second part is empty.
  if (comma != std::string::npos &&
      (!number(text.substr(comma + 1), s.seconds) || s.seconds < 0 || s.seconds > kLongestWait)) {
    return "the stand-in's seconds must be from 0 to 600: " + text;
  }
  out = s;
  return "";
}

ColumnModel stand_in_columns(const StandIn& s, const std::function<bool()>& stop) {
  return [s, stop](const tuning::Coupler& c, const std::vector<float>& f) -> std::optional<Columns> {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(s.seconds);
    // Sleeping in short slices lets stop end a long wait early.
    while (std::chrono::steady_clock::now() < until) {
      if (stop()) return std::nullopt;
      std::this_thread::sleep_for(kWaitSlice);
    }
    // With seconds at 0 the loop may never run, so stop is asked here too.
    if (stop()) return std::nullopt;
    tuning::Coupler shifted = c;
    for (int32_t k = 1; k <= c.st.blk3.ntotal; ++k) {
      shifted.dia(k) = static_cast<float>(c.dia(k) + s.diameter_shift);
    }
    const tuning::BandResponse r = tuning::coarse_response(shifted, f);
    Columns out;
    for (std::size_t k = 0; k < f.size(); ++k) {
      // Power left for the through port: amplitudes 0.1, 0.3 and 0.1 leave 0.89, so about 0.943. A
      // negative rest is raised to 0 below, keeping the root a number.
      const double rest = 1 - r.reflected[k] * r.reflected[k] - r.coupled[k] * r.coupled[k] -
                          r.isolated[k] * r.isolated[k];
      out.push_back({r.reflected[k], std::sqrt(std::max(rest, 0.0)), r.coupled[k], r.isolated[k]});
    }
    return out;
  };
}

}  // namespace brevantis::spacemap
