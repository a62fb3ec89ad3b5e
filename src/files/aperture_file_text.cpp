#include "files/aperture_file_text.hpp"

#include "text/number_text.hpp"

namespace brevantis {

namespace {

// A number in the first 13 columns, then its meaning.
std::string counted(const std::string& number, const std::string& meaning) {
  return number + std::string(number.size() < 14 ? 14 - number.size() : 1, ' ') + meaning + "\n";
}

}  // namespace

std::string aperture_file_text(const std::string& title, int32_t ntotal, const ApertureArray& dia,
                               const ApertureArray& edge, const ApertureArray& al, float fg0) {
  std::string text = title + "\n";
  text += counted(std::to_string(ntotal), "number of apertures");
  for (int32_t i = 1; i <= ntotal; ++i) {
    // Every length must be positive: the last hole repeats the spacing before
    // it (one hole alone gives its diameter), which nothing reads.
    const float spacing = i < ntotal ? al(i) : ntotal > 1 ? al(ntotal - 1) : dia(1);
    std::string note = "hole " + std::to_string(i);
    if (i == 1) note += ": diameter, edge distance, spacing to the next hole (inches)";
    if (i == ntotal) note += " (the last spacing is not used)";
    text += nine_digits(dia(i)) + "  " + nine_digits(edge(i)) + "  " + nine_digits(spacing) + "    " + note + "\n";
  }
  text += counted(nine_digits(fg0), "design centre frequency, GHz");
  return text;
}

}  // namespace brevantis
