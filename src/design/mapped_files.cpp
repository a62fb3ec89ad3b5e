#include "design/mapped_files.hpp"

#include <algorithm>
#include <cmath>

#include "coupler/length_text.hpp"
#include "design/tuning_files.hpp"
#include "files/matrix_touchstone.hpp"
#include "files/program_identity.hpp"
#include "fullwave/scattering_fill.hpp"
#include "plots/two_panel_figure.hpp"
#include "text/number_text.hpp"
#include "tuning/tuning_variables.hpp"
#include "verification/fullwave_files.hpp"

namespace brevantis {

namespace {

constexpr const char* kPrefix = "sm-";
// Isolation deep in a cancellation null is off the plot.
constexpr double kPlotDepthDb = 100;

struct Curve {
  std::string id, name;
  const char* colour;
  std::string dash;
};
const Curve kCurves[] = {{"synthesised", "synthesised", "#999999", "7 3"},
                         {"model-tuned", "model-tuned", "#cc79a7", "2 2"},
                         {"space-mapped", "space-mapped", "#0072b2", ""}};

tuning::BandMetrics fullwave_metrics(const MappedOutcome& m, const spacemap::Columns& c) {
  return tuning::metrics_of(spacemap::response_of(m.f, c));
}

// The names of the mapping's quantities, in the order of its vectors.
std::vector<std::string> quantity_names(const MappedOutcome& m) {
  const tuning::TuningVariables vars(m.start, m.settings.free);
  std::vector<std::string> names(static_cast<std::size_t>(vars.size()));
  const int32_t n = m.start.st.blk3.ntotal;
  for (int32_t k = 1; k <= (n + 1) / 2; ++k) {
    const int32_t i = vars.index_of(tuning::Quantity::diameter, k);
    if (i >= 0) {
      names[static_cast<std::size_t>(i)] =
          "diameter_" + std::to_string(k) + (n + 1 - k != k ? "_and_" + std::to_string(n + 1 - k) : "");
    }
  }
  if (const int32_t i = vars.index_of(tuning::Quantity::edge, 1); i >= 0) names[static_cast<std::size_t>(i)] = "edge_distance";
  if (const int32_t i = vars.index_of(tuning::Quantity::spacing, 1); i >= 0) names[static_cast<std::size_t>(i)] = "spacing";
  return names;
}

std::string stop_words(tuning::SpaceMappingStop s) {
  switch (s) {
    case tuning::SpaceMappingStop::closed: return "the mapping closed (the extracted design is the model's optimum)";
    case tuning::SpaceMappingStop::targets_met: return "the targets were met in full-wave";
    case tuning::SpaceMappingStop::no_progress: return "no further progress (no step the shop can make brings the mapping nearer, or the trust radius "
                                                    "shrank to nothing)";
    case tuning::SpaceMappingStop::budget: return "the budget of full-wave evaluations was spent";
    case tuning::SpaceMappingStop::stopped: return "stopped";
  }
  return "";
}

// The check's figures over the band: its estimate's mean coupling, range and
// worst directivity, each with the uncertainty the estimate gives it there.
struct CheckFigures {
  double mean = 0, least = 0, most = 0, least_uncertainty = 0, most_uncertainty = 0;
  double worst_directivity = 0, worst_uncertainty = 0, worst_f = 0;
  bool worst_resolved = false;
};

CheckFigures check_figures(const MappedOutcome& m) {
  CheckFigures c;
  const std::vector<fullwave::FullWavePoint>& e = m.check->estimate;
  std::size_t least = 0, most = 0, worst = 0;
  for (std::size_t k = 0; k < e.size(); ++k) {
    c.mean += e[k].coupling.value / static_cast<double>(e.size());
    if (e[k].coupling.value < e[least].coupling.value) least = k;
    if (e[k].coupling.value > e[most].coupling.value) most = k;
    if (e[k].directivity.value < e[worst].directivity.value) worst = k;
  }
  c.least = e[least].coupling.value;
  c.least_uncertainty = e[least].coupling.uncertainty;
  c.most = e[most].coupling.value;
  c.most_uncertainty = e[most].coupling.uncertainty;
  c.worst_directivity = e[worst].directivity.value;
  c.worst_uncertainty = e[worst].directivity.uncertainty;
  c.worst_resolved = e[worst].directivity_resolved;
  c.worst_f = m.f[worst];
  return c;
}

// Which targets the delivered coupler's evaluation met, a line.
std::string met_words(const tuning::BandMetrics& b, const tuning::SpaceMappingTargets& t) {
  auto said = [](bool met) { return met ? std::string("met") : std::string("missed"); };
  std::string s = "  targets: mean coupling " + fixed(b.mean_coupling, 2) + " dB " +
                  said(std::fabs(b.mean_coupling - t.coupling) <= t.coupling_tolerance);
  if (t.coupling_limit) {
    const double off = std::max(b.most_coupling - t.coupling, t.coupling - b.least_coupling);
    s += "; coupling within " + fixed(off, 2) + " dB of " + shortest(t.coupling) + " " + said(off <= *t.coupling_limit);
  }
  if (t.directivity) {
    s += "; worst directivity " + fixed(b.worst_directivity, 2) + " dB " + said(b.worst_directivity >= *t.directivity);
  }
  if (t.flatness) s += "; flatness " + fixed(b.flatness, 2) + " dB " + said(b.flatness <= *t.flatness);
  if (t.vswr) s += "; VSWR " + fixed(b.worst_vswr, 3) + " " + said(b.worst_vswr <= *t.vswr);
  return s + "\n";
}

// Whether more apertures would meet what the delivered coupler misses, from
// the results: where the model's own figure for the model-tuned coupler
// misses the same target, the count of apertures limits it; where the model
// meets it and the full-wave coupler does not, the model's error does, and
// more apertures alone would not close it.
std::string apertures_caution(const MappedOutcome& m, const tuning::SpaceMappingStep& best) {
  const tuning::SpaceMappingTargets& t = m.settings.targets;
  const tuning::BandMetrics& model = m.mapped.result.steps.front().coarse;
  const int32_t n = m.start.st.blk3.ntotal;
  std::string out;
  auto say = [&](const std::string& figure, double fine, double modelled, bool model_meets, const std::string& unit) {
    out += "  caution: the delivered coupler's " + figure + " is " + fixed(fine, 2) + unit + "; " +
           (model_meets ? "the model's own figure for the model-tuned coupler of " + std::to_string(n) +
                              " apertures meets it (" + fixed(modelled, 2) + unit +
                              "), so the shortfall is the model's, and more apertures alone would not close it\n"
                        : "the model-tuned coupler of " + std::to_string(n) + " apertures misses it in the model too (" +
                              fixed(modelled, 2) + unit + "): more apertures would be needed to meet it\n");
  };
  if (t.directivity && best.fine.worst_directivity < *t.directivity) {
    say("worst directivity, against at least " + fixed(*t.directivity, 2) + " dB,", best.fine.worst_directivity,
        model.worst_directivity, model.worst_directivity >= *t.directivity, " dB");
  }
  if (t.coupling_limit) {
    auto off = [&](const tuning::BandMetrics& b) {
      return std::max(b.most_coupling - t.coupling, t.coupling - b.least_coupling);
    };
    if (off(best.fine) > *t.coupling_limit) {
      say("largest departure of the coupling from " + shortest(t.coupling) + " dB, against at most " +
              shortest(*t.coupling_limit) + " dB,",
          off(best.fine), off(model), off(model) <= *t.coupling_limit, " dB");
    }
  }
  return out;
}

std::string padded(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string fullwave_s4p(const MappedOutcome& m, const std::string& title) {
  const spacemap::MappedTuning& r = m.mapped;
  const spacemap::Columns& columns = r.steps[static_cast<std::size_t>(r.result.best)];
  std::vector<FourPortMatrix> s;
  for (const fullwave::Column& c : columns) s.push_back(fullwave::filled_matrix(c, std::nullopt));
  std::vector<std::string> comments{
      kDesignIdentity,
      "Waveguide multihole topwall coupler: four-port S-parameters of the space-mapped coupler by " + m.solver,
      "Coupler: " + title + " (space-mapped)",
      "Ports: 1 input, 2 thru, 3 coupled, 4 isolated. Ports 1 and 2 are the ends of the first",
      "  guide; ports 4 and 3 are the ends of the second guide at the same ends (4 beside 1,",
      "  3 beside 2). Reference planes at the first and the last hole's centre.",
      "Excited at port 1; the other columns by reciprocity and the mirror symmetries through the",
      "  common wall and end for end (the mapped holes are symmetric)."};
  comments.push_back(m.stand_in ? "Stand-in: the analysis' amplitudes with no phase, S21 the power left; no physics."
                                : "Power waves of TE10 in the same guide at every port; lossless walls.");
  comments.push_back("Data: per frequency four lines, matrix rows 1 to 4; dB and degrees");
  return matrix_touchstone(comments, m.f, s);
}

std::string comparison_svg(const MappedOutcome& m, const std::string& title) {
  const spacemap::MappedTuning& r = m.mapped;
  const spacemap::Columns* sets[] = {&*r.synthesised, &r.steps.front(),
                                     &r.steps[static_cast<std::size_t>(r.result.best)]};
  std::vector<double> f(m.f.begin(), m.f.end());
  const tuning::SpaceMappingTargets& t = m.settings.targets;
  PanelContent upper{"coupling-panel", "Coupling (dB)", 5, 0.1, {}, {},
                     {t.coupling - t.coupling_tolerance, t.coupling + t.coupling_tolerance},
                     "Target, mean " + trimmed(t.coupling - t.coupling_tolerance, 2) + " to " +
                         trimmed(t.coupling + t.coupling_tolerance, 2) + " dB"};
  PanelContent lower{"directivity-panel", "Directivity (dB)", 7, 10, {}, {}, {}, ""};
  if (t.directivity) {
    lower.limits = {*t.directivity};
    lower.limits_name = "Target at least " + trimmed(*t.directivity, 2) + " dB";
  }
  for (std::size_t i = 0; i < 3; ++i) {
    if (i == 1 && !m.start_tuned) continue;  // the mapping started from the synthesised coupler
    std::vector<double> coupling, directivity;
    for (const fullwave::Column& c : *sets[i]) {
      const double cp = -20 * std::log10(std::max(std::abs(c[2]), 1e-30));
      const double is = -20 * std::log10(std::max(std::abs(c[3]), 1e-30));
      coupling.push_back(cp);
      directivity.push_back(std::min(is - cp, kPlotDepthDb));
    }
    const Curve& k = kCurves[i];
    upper.lines.push_back({"coupling-" + k.id, k.name, k.colour, k.dash, false, f, coupling});
    lower.lines.push_back({"directivity-" + k.id, k.name, k.colour, k.dash, false, f, directivity});
  }
  if (m.check) {
    // The delivered coupler's check, its uncertainty shaded; directivity it
    // does not resolve is not drawn.
    const char* colour = "#009e73";
    const char* tint = "#b3e2d5";
    const std::string name = "space-mapped, " + m.check_mesh;
    std::vector<double> c, c_low, c_high;
    for (const fullwave::FullWavePoint& p : m.check->estimate) {
      c.push_back(p.coupling.value);
      c_low.push_back(p.coupling.value - p.coupling.uncertainty);
      c_high.push_back(p.coupling.value + p.coupling.uncertainty);
    }
    upper.areas.push_back({{"coupling-check-low", "", colour, "", false, f, c_low},
                           {"coupling-check-uncertainty", name + " uncertainty", tint, "", false, f, c_high}});
    upper.lines.push_back({"coupling-check", name, colour, "", false, f, c});
    int stretch = 0;
    const std::vector<fullwave::FullWavePoint>& e = m.check->estimate;
    for (std::size_t first = 0; first < e.size();) {
      if (!e[first].directivity_resolved) {
        ++first;
        continue;
      }
      std::vector<double> g, d, low, high;
      for (; first < e.size() && e[first].directivity_resolved; ++first) {
        const double v = std::min(e[first].directivity.value, kPlotDepthDb);
        g.push_back(f[first]);
        d.push_back(v);
        low.push_back(v - e[first].directivity.uncertainty);
        high.push_back(std::min(v + e[first].directivity.uncertainty, kPlotDepthDb));
      }
      const std::string more = stretch++ == 0 ? "" : "-" + std::to_string(stretch);
      lower.areas.push_back({{"directivity-check-low" + more, "", colour, "", false, g, low},
                             {"directivity-check-uncertainty" + more, "", tint, "", false, g, high}});
      lower.lines.push_back({"directivity-check" + more, more.empty() ? name : "", colour, "", false, g, d});
    }
  }
  return two_panel_svg(title + ": full-wave response", "By " + m.solver + "; " + std::to_string(f.size()) +
                                                            " frequencies over the band",
                       f, upper, lower, {f.front(), f.back()});
}

}  // namespace

std::string iterations_csv(const MappedOutcome& m) {
  const std::vector<std::string> names = quantity_names(m);
  std::string t = "step,by,accepted,fullwave_worst_directivity_db,fullwave_mean_coupling_db,fullwave_flatness_db,"
                  "model_worst_directivity_db,model_mean_coupling_db,model_flatness_db";
  for (const std::string& n : names) t += "," + n + "_in";
  for (const std::string& n : names) t += ",extracted_" + n + "_in";
  t += ",mismatch_in,extraction_distance\n";
  const std::vector<tuning::SpaceMappingStep>& steps = m.mapped.result.steps;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const tuning::SpaceMappingStep& s = steps[i];
    const char* by = s.flattening ? "surrogate-flatness" : s.surrogate ? "surrogate" : "mapping";
    t += std::to_string(i + 1) + "," + by + "," + (s.accepted ? "yes" : "no");
    for (const tuning::BandMetrics* b : {&s.fine, &s.coarse}) {
      t += "," + nine_digits(b->worst_directivity) + "," + nine_digits(b->mean_coupling) + "," +
           nine_digits(b->flatness);
    }
    for (double x : s.fine_design) t += "," + nine_digits(x);
    for (double x : s.extracted) t += "," + nine_digits(x);
    t += "," + nine_digits(s.mismatch) + "," + nine_digits(s.extraction_distance) + "\n";
  }
  return t;
}

std::string mapped_files(const std::string& file_name, const Design& d, const DateTimeValues& when,
                         const DesignState& synthesised, const MappedOutcome& m, int32_t jobs,
                         const DrawingOptions& drawing, double min_web, std::vector<OutputFile>& files,
                         std::vector<std::string>& part_faults) {
  const tuning::SpaceMappingResult& r = m.mapped.result;
  if (r.steps.empty() || r.best < 0) return "";
  const std::string how = std::string("space-mapped on ") +
                          (m.stand_in ? "a stand-in for the solver" : m.engine_title.empty() ? "openEMS" : m.engine_title);
  std::string problem =
      coupler_files(kPrefix, how, file_name, d, when, synthesised, r.coupler, jobs, drawing, min_web, files,
                    part_faults);
  if (!problem.empty()) return problem;
  files.push_back({"sm-fullwave.s4p", fullwave_s4p(m, d.title)});
  files.push_back({"sm-iterations.csv", iterations_csv(m)});
  if (m.check) {
    std::vector<fullwave::Matrix> best;
    for (const fullwave::FullWavePoint& p : m.check->estimate) best.push_back(p.s);
    const std::vector<double> f(m.f.begin(), m.f.end());
    files.push_back({"sm-fullwave-" + m.check_mesh + ".s4p",
                     fullwave_touchstone(d.title + " (space-mapped)", m.check_text + "; perfect conductors", f, best)});
  }
  files.push_back({"sm-fullwave.svg", comparison_svg(m, d.title)});
  if (d.png) {
    problem = add_png(files, "sm-fullwave.png", files.back().text);
    if (!problem.empty()) return problem;
  }
  return "";
}

std::string mapped_summary(const MappedOutcome& m, bool millimetres) {
  const tuning::SpaceMappingResult& r = m.mapped.result;
  const tuning::SpaceMappingTargets& t = m.settings.targets;
  std::string text = "Space mapping on " + m.solver + ", from the " +
                     (m.start_tuned ? "model-tuned" : "synthesised (the model's tuning was declined)") +
                     " coupler, at most " + std::to_string(m.settings.budget) +
                     (m.settings.budget == 1 ? " evaluation" : " evaluations") + "; targets: mean coupling " +
                     shortest(t.coupling) + " +- " + shortest(t.coupling_tolerance) + " dB";
  if (t.coupling_limit) text += ", every frequency within " + shortest(*t.coupling_limit) + " dB of it";
  if (t.directivity) text += ", worst directivity at least " + fixed(*t.directivity, 2) + " dB";
  if (t.flatness) text += ", flatness at most " + fixed(*t.flatness, 2) + " dB";
  if (t.vswr) text += ", VSWR at most " + fixed(*t.vswr, 3);
  if (!t.directivity && !t.flatness) text += ", the worst directivity as high as it goes";
  text += "\n  full-wave evaluations: " + std::to_string(m.made) + " run now, " + std::to_string(m.replayed) +
          " replayed from " + m.cache + "\n";
  text += "  step  accepted  full-wave: directivity  coupling  flatness   model: directivity  coupling  flatness"
          "   mismatch\n";
  for (std::size_t i = 0; i < r.steps.size(); ++i) {
    const tuning::SpaceMappingStep& s = r.steps[i];
    const char* mark = s.flattening ? "f" : s.surrogate ? "s" : "";
    text += padded(std::to_string(i + 1) + mark, 6) + padded(s.accepted ? "yes" : "no", 10) +
            padded(fixed(s.fine.worst_directivity, 2), 24) + padded(fixed(s.fine.mean_coupling, 2), 10) +
            padded(fixed(s.fine.flatness, 2), 10) + padded(fixed(s.coarse.worst_directivity, 2), 21) +
            padded(fixed(s.coarse.mean_coupling, 2), 10) + padded(fixed(s.coarse.flatness, 2), 10) +
            padded(length_fixed(s.mismatch, millimetres), 14) + "\n";
  }
  if (std::any_of(r.steps.begin(), r.steps.end(),
                  [](const tuning::SpaceMappingStep& s) { return s.surrogate && !s.flattening; })) {
    text += "  (s: a step of the surrogate on the coupling: the model's change along the diameters' common scale, "
            "corrected to the full-wave results)\n";
  }
  if (std::any_of(r.steps.begin(), r.steps.end(), [](const tuning::SpaceMappingStep& s) { return s.flattening; })) {
    text += "  (f: a step of the surrogate on the flatness: the model's flatness tuning on its coupling and "
            "directivity corrected at every frequency to the best full-wave result, the directivity no lower than "
            "the target or that result's)\n";
  }
  text += "  stopped: " + stop_words(r.stop) + "\n";
  for (const std::string& c : m.cautions) text += "  caution: " + c + "\n";
  if (r.best < 0 || !m.mapped.synthesised) return text;
  text += "  full-wave figures over the band (" + std::to_string(m.f.size()) + " frequencies):\n";
  text += "  " + std::string(20, ' ') + padded("synthesised", 14) + padded(m.start_tuned ? "model-tuned" : "", 14) +
          padded("space-mapped", 14) + "\n";
  const tuning::BandMetrics a = fullwave_metrics(m, *m.mapped.synthesised);
  const tuning::BandMetrics b = fullwave_metrics(m, m.mapped.steps.front());
  const tuning::BandMetrics c = fullwave_metrics(m, m.mapped.steps[static_cast<std::size_t>(r.best)]);
  auto row = [&](const std::string& name, float x, float y, float z) {
    text += "  " + name + std::string(20 - name.size(), ' ') + padded(fixed(x, 2) + " dB", 14) +
            padded(m.start_tuned ? fixed(y, 2) + " dB" : "", 14) + padded(fixed(z, 2) + " dB", 14) + "\n";
  };
  row("worst directivity", a.worst_directivity, b.worst_directivity, c.worst_directivity);
  row("mean coupling", a.mean_coupling, b.mean_coupling, c.mean_coupling);
  row("flatness", a.flatness, b.flatness, c.flatness);
  const tuning::SpaceMappingStep& best = r.steps[static_cast<std::size_t>(r.best)];
  const double missed = tuning::shortfall_db(best.fine, t);
  text += "  the space-mapped coupler is step " + std::to_string(r.best + 1) +
          " (sm- files), the best measured against the targets: " +
          (missed == 0 ? std::string("it meets them") : "it misses them by " + fixed(missed, 2) + " dB in all") + "\n";
  text += met_words(best.fine, t);
  text += apertures_caution(m, best);
  if (m.check) {
    const CheckFigures c = check_figures(m);
    text += "  the space-mapped coupler checked by " + m.check_title + ", mesh " + m.check_mesh + " (" +
            std::to_string(m.f.size()) + " frequencies, perfect conductors; sm-fullwave-" + m.check_mesh + ".s4p):\n";
    text += "    mean coupling " + fixed(c.mean, 2) + " dB, from " + fixed(c.least, 2) + " +- " +
            fixed(c.least_uncertainty, 2) + " to " + fixed(c.most, 2) + " +- " + fixed(c.most_uncertainty, 2) +
            " dB (a range of " + fixed(c.most - c.least, 2) + " dB)\n";
    text += "    worst directivity " + fixed(c.worst_directivity, 1) + " +- " + fixed(c.worst_uncertainty, 1) + " dB at " +
            fixed(c.worst_f, 4) + " GHz" + (c.worst_resolved ? "" : " (not resolved)") + "\n";
  }
  return text;
}

}  // namespace brevantis
