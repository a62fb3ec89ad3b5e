#include "fullwave/fem/fem_output.hpp"

#include <cmath>
#include <sstream>

namespace brevantis::fullwave::fem {

namespace {

std::vector<std::string> words(std::string_view line) {
  std::istringstream in{std::string(line)};
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

std::optional<double> number(const std::string& w) {
  try {
    size_t used = 0;
    const double v = std::stod(w, &used);
    if (used != w.size() || !std::isfinite(v)) return std::nullopt;
    return v;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<FemPlan> plan_line(std::string_view line) {
  const std::vector<std::string> w = words(line);
  if (w.size() != 4 || w[0] != "plan") return std::nullopt;
  const auto p = number(w[1]), u = number(w[2]), c = number(w[3]);
  if (!p || !u || !c) return std::nullopt;
  return FemPlan{static_cast<int>(*p), static_cast<long>(*u), static_cast<long>(*c)};
}

std::optional<FemProgress> progress_line(std::string_view line) {
  const std::vector<std::string> w = words(line);
  if (w.size() < 3 || w[0] != "solve") return std::nullopt;
  const auto d = number(w[1]), p = number(w[2]);
  if (!d || !p || *p < 1) return std::nullopt;
  return FemProgress{static_cast<int>(*d), static_cast<int>(*p)};
}

std::string read_answer(const std::string& text, const std::vector<double>& asked, FemAnswer& out) {
  out = {};
  std::istringstream in(text);
  if (text.empty() || text.back() != '\n') return "the answer is cut short";
  for (std::string line; std::getline(in, line);) {
    const std::vector<std::string> w = words(line);
    if (w.empty()) continue;
    if (w[0] == "symmetries") {
      for (size_t k = 1; k < w.size(); ++k) out.symmetries += (k > 1 ? " " : "") + w[k];
      continue;
    }
    if (w[0] == "s") {
      if (w.size() != 34) return "a matrix line with " + std::to_string(w.size()) + " words, not 34";
      const auto f = number(w[1]);
      if (!f) return "a frequency that is not a finite number: " + w[1];
      Matrix m;
      for (int k = 0; k < 16; ++k) {
        const auto re = number(w[2 + 2 * k]), im = number(w[3 + 2 * k]);
        if (!re || !im) return "a matrix entry at " + w[1] + " GHz that is not a finite number";
        m[k / 4][k % 4] = {*re, *im};
      }
      out.f_ghz.push_back(*f);
      out.s.push_back(m);
      continue;
    }
    if (w.size() != 2) return "an unreadable line: " + line;
    const auto v = number(w[1]);
    if (!v) return "an unreadable line: " + line;
    if (w[0] == "unknowns") out.unknowns = static_cast<long>(*v);
    else if (w[0] == "cells") out.cells = static_cast<long>(*v);
    else if (w[0] == "problems") out.problems = static_cast<int>(*v);
    else if (w[0] == "solves") out.solves = static_cast<int>(*v);
    else if (w[0] == "residual") out.residual = *v;
    else if (w[0] == "seconds") out.seconds = *v;
    else if (w[0] == "memory_mb") out.memory_mb = *v;
  }
  if (out.unknowns <= 0 || out.problems <= 0) return "the answer names no unknowns";
  if (out.f_ghz.size() != asked.size()) {
    return "the answer holds " + std::to_string(out.f_ghz.size()) + " frequencies of the " +
           std::to_string(asked.size()) + " asked for";
  }
  for (size_t k = 0; k < asked.size(); ++k) {
    if (std::abs(out.f_ghz[k] - asked[k]) > 1e-9 * std::max(1.0, std::abs(asked[k]))) {
      return "the answer's frequencies are not those asked for";
    }
  }
  return "";
}

}  // namespace brevantis::fullwave::fem
