#include "export/svg_plot.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "export/number_text.hpp"

namespace brevantis {

namespace {

// The plot frame within the 800 by 500 picture; the legend sits to its right.
constexpr double kLeft = 70, kRight = 630, kTop = 60, kBottom = 440;
constexpr double kLegendX = 648;
// Isolation and return loss of a good coupler can run to hundreds of dB; the
// axis stops here so that the coupling stays readable (the curves are clipped).
constexpr double kHighestDb = 120;

struct Curve {
  const char* name;
  const char* id;
  const char* colour;
  std::vector<double> db;
};

// A scale from lo to hi in round steps (1, 2 or 5 times a power of ten).
struct Scale {
  double lo, hi, step;
};

Scale round_scale(double lo, double hi, bool widen) {
  if (!(hi > lo)) {
    lo -= 1;
    hi += 1;
  }
  const double raw = (hi - lo) / 8;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = 10 * power;
  for (double m : {1.0, 2.0, 5.0}) {
    if (m * power >= raw) {
      step = m * power;
      break;
    }
  }
  if (widen) {
    lo = std::floor(lo / step) * step;
    hi = std::ceil(hi / step) * step;
  }
  return {lo, hi, step};
}

int decimals(double step) { return std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9))); }

// The ticks of a scale that lie within it.
std::vector<double> ticks(const Scale& s) {
  std::vector<double> t;
  const double first = std::ceil(s.lo / s.step - 1e-9);
  for (double k = first; k * s.step <= s.hi + s.step * 1e-9; k += 1) t.push_back(k * s.step + 0.0);  // + 0.0: no "-0" label
  return t;
}

std::string num(double v) { return fixed(v, 2); }

}  // namespace

std::string xml_escaped(std::string_view text) {
  std::string r;
  for (char ch : text) {
    switch (ch) {
      case '&':
        r += "&amp;";
        break;
      case '<':
        r += "&lt;";
        break;
      case '>':
        r += "&gt;";
        break;
      case '"':
        r += "&quot;";
        break;
      case '\'':
        r += "&apos;";
        break;
      default:
        r += ch;
    }
  }
  return r;
}

std::string svg_text(const ExportCase& c, const std::vector<SweepPoint>& points) {
  std::array<Curve, 4> curves{{{"Coupling", "coupling", "#1f77b4", {}},
                               {"Isolation", "isolation", "#ff7f0e", {}},
                               {"Directivity", "directivity", "#2ca02c", {}},
                               {"Return loss", "return-loss", "#d62728", {}}}};
  double lo = INFINITY, hi = -INFINITY;
  for (const SweepPoint& p : points) {
    const PortResponse& r = p.response.row;
    const std::array<double, 4> v{r.coup, r.iso, directivity(r), return_loss(p)};
    for (std::size_t i = 0; i < v.size(); ++i) {
      curves[i].db.push_back(v[i]);
      lo = std::min(lo, v[i]);
      hi = std::max(hi, v[i]);
    }
  }
  hi = std::min(hi, kHighestDb);
  lo = std::min(lo, hi);
  const Scale y = round_scale(lo, hi, true);
  double flo = points.front().response.f, fhi = points.back().response.f;
  if (!(fhi > flo)) {
    flo -= 0.1;
    fhi += 0.1;
  }
  const Scale x = round_scale(flo, fhi, false);
  const auto px = [&](double f) { return kLeft + (f - x.lo) / (x.hi - x.lo) * (kRight - kLeft); };
  const auto py = [&](double db) { return kBottom - (db - y.lo) / (y.hi - y.lo) * (kBottom - kTop); };

  const std::string title = xml_escaped(c.name + ": " + aperture_words(c));
  std::string s;
  s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"500\" viewBox=\"0 0 800 500\" "
       "font-family=\"sans-serif\">\n";
  s += "<title>" + title + "</title>\n";
  s += "<defs><clipPath id=\"plot-area\"><rect x=\"" + num(kLeft) + "\" y=\"" + num(kTop) + "\" width=\"" +
       num(kRight - kLeft) + "\" height=\"" + num(kBottom - kTop) + "\"/></clipPath></defs>\n";
  s += "<rect width=\"800\" height=\"500\" fill=\"white\"/>\n";
  s += "<text x=\"400\" y=\"24\" text-anchor=\"middle\" font-size=\"16\">" + title + "</text>\n";
  s += "<text x=\"400\" y=\"44\" text-anchor=\"middle\" font-size=\"12\">" +
       xml_escaped("Guide " + shortest(c.a) + " x " + shortest(c.b) + " in, wall " + shortest(c.t) + " in; " +
                   material_words(c)) +
       "</text>\n";

  // Grid and tick labels.
  s += "<g stroke=\"#dddddd\" stroke-width=\"1\">\n";
  for (double f : ticks(x)) {
    s += "<line x1=\"" + num(px(f)) + "\" y1=\"" + num(kTop) + "\" x2=\"" + num(px(f)) + "\" y2=\"" + num(kBottom) +
         "\"/>\n";
  }
  for (double db : ticks(y)) {
    s += "<line x1=\"" + num(kLeft) + "\" y1=\"" + num(py(db)) + "\" x2=\"" + num(kRight) + "\" y2=\"" + num(py(db)) +
         "\"/>\n";
  }
  s += "</g>\n<g font-size=\"12\" fill=\"#333333\">\n";
  for (double f : ticks(x)) {
    s += "<text x=\"" + num(px(f)) + "\" y=\"" + num(kBottom + 18) + "\" text-anchor=\"middle\">" +
         fixed(f, decimals(x.step)) + "</text>\n";
  }
  for (double db : ticks(y)) {
    s += "<text x=\"" + num(kLeft - 8) + "\" y=\"" + num(py(db) + 4) + "\" text-anchor=\"end\">" +
         fixed(db, decimals(y.step)) + "</text>\n";
  }
  s += "</g>\n";

  // Axes and their titles.
  s += "<rect x=\"" + num(kLeft) + "\" y=\"" + num(kTop) + "\" width=\"" + num(kRight - kLeft) + "\" height=\"" +
       num(kBottom - kTop) + "\" fill=\"none\" stroke=\"black\" stroke-width=\"1\"/>\n";
  s += "<text x=\"" + num(0.5 * (kLeft + kRight)) +
       "\" y=\"480\" text-anchor=\"middle\" font-size=\"13\">"
       "Frequency (GHz)</text>\n";
  s += "<text x=\"20\" y=\"" + num(0.5 * (kTop + kBottom)) +
       "\" text-anchor=\"middle\" font-size=\"13\" "
       "transform=\"rotate(-90 20 " +
       num(0.5 * (kTop + kBottom)) + ")\">dB</text>\n";

  // The curves, clipped to the frame.
  s += "<g clip-path=\"url(#plot-area)\" fill=\"none\" stroke-width=\"1.5\">\n";
  for (const Curve& cv : curves) {
    s += "<polyline id=\"" + std::string(cv.id) + "\" stroke=\"" + cv.colour + "\" points=\"";
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (i > 0) s += ' ';
      s += num(px(points[i].response.f)) + "," + num(py(std::min(cv.db[i], 1e6)));
    }
    s += "\"/>\n";
  }
  s += "</g>\n";

  // Legend.
  s += "<g font-size=\"13\">\n";
  for (std::size_t i = 0; i < curves.size(); ++i) {
    const double ly = kTop + 14 + 24 * static_cast<double>(i);
    s += "<line x1=\"" + num(kLegendX) + "\" y1=\"" + num(ly) + "\" x2=\"" + num(kLegendX + 24) + "\" y2=\"" + num(ly) +
         "\" stroke=\"" + curves[i].colour + "\" stroke-width=\"3\"/>\n";
    s += "<text x=\"" + num(kLegendX + 30) + "\" y=\"" + num(ly + 4) + "\">" + curves[i].name + "</text>\n";
  }
  s += "</g>\n</svg>\n";
  return s;
}

}  // namespace brevantis
