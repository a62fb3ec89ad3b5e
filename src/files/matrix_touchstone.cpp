#include "files/matrix_touchstone.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "text/number_text.hpp"

namespace brevantis {

namespace {

constexpr double kSmallest = 1e-30;

std::string pair_text(const std::complex<double>& v) {
  const double m = std::abs(v);
  const double db = 20.0 * std::log10(std::max(m, kSmallest));
  const double deg = m == 0.0 ? 0.0 : std::arg(v) * (180.0 / std::numbers::pi);
  return nine_digits(db) + " " + nine_digits(deg);
}

std::string with_frequency_texts(const std::vector<std::string>& comments, const std::vector<std::string>& f,
                                 const std::vector<FourPortMatrix>& s) {
  std::string t;
  for (const std::string& c : comments) t += "! " + c + "\n";
  t += "# GHz S DB R 50\n";
  for (std::size_t k = 0; k < f.size(); ++k) {
    for (std::size_t row = 0; row < 4; ++row) {
      t += row == 0 ? f[k] : std::string("   ");
      for (std::size_t col = 0; col < 4; ++col) t += "  " + pair_text(s[k][row][col]);
      t += "\n";
    }
  }
  return t;
}

}  // namespace

std::string matrix_touchstone(const std::vector<std::string>& comments, const std::vector<float>& f,
                              const std::vector<FourPortMatrix>& s) {
  std::vector<std::string> texts;
  for (float v : f) texts.push_back(shortest(v));
  return with_frequency_texts(comments, texts, s);
}

std::string matrix_touchstone(const std::vector<std::string>& comments, const std::vector<double>& f,
                              const std::vector<FourPortMatrix>& s) {
  std::vector<std::string> texts;
  for (double v : f) texts.push_back(float_or_nine_digits(v));
  return with_frequency_texts(comments, texts, s);
}

}  // namespace brevantis
