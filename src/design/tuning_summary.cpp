#include "design/tuning_summary.hpp"

#include <algorithm>

#include "coupler/length_text.hpp"
#include "text/number_text.hpp"

namespace brevantis {

namespace {

using tuning::BandMetrics;
using tuning::Coupler;
using tuning::Percentiles;

std::string padded(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}
std::string label(const std::string& text) { return "  " + text + std::string(20 - text.size(), ' '); }

std::string diameters(const Coupler& c, bool mm) {
  float smallest = c.dia(1), largest = c.dia(1);
  for (int32_t k = 2; k <= c.st.blk3.ntotal; ++k) {
    smallest = std::min(smallest, c.dia(k));
    largest = std::max(largest, c.dia(k));
  }
  const std::string low = length_fixed(smallest, mm), high = length_fixed(largest, mm);
  return low.substr(0, low.size() - 3) + "-" + high.substr(0, high.size() - 3);
}

std::string band_words(const TuningPlan& plan) {
  return fixed(plan.band.fstart, 4) + " to " + fixed(plan.band.fstop, 4) + " GHz, " +
         std::to_string(plan.band.frequencies().size()) + " frequencies";
}

// The frequencies the figures of both couplers are given at.
std::string judged_words(const TuningPlan& plan, const TuningOutcome& o) {
  return fixed(plan.band.fstart, 4) + " to " + fixed(plan.band.fstop, 4) + " GHz at the " +
         std::to_string(o.judged.size()) + " frequencies of the response files";
}

std::string before_after(const TuningPlan& plan, const TuningOutcome& o, bool mm) {
  const tuning::TuneSettings& t = *plan.tune;
  std::string text = std::string("Tuning (") + (plan.robust ? "robust directivity" :
                     t.objective == tuning::TuneObjective::directivity ? "directivity" : "flatness") +
                     ") over " + band_words(plan) + "; mean coupling within " + shortest(t.coupling_tolerance) +
                     " dB of " + shortest(t.target_coupling) + " dB" +
                     (t.min_directivity ? ", worst directivity at least " + shortest(*t.min_directivity) + " dB" : "") +
                     "\n";
  text += "  on the holes' model " + calibration::model_title(plan.model) + "\n";
  const tuning::TuneResult& r = *o.tuned;
  const std::string steps = std::to_string(r.steps) + " steps, " + std::to_string(r.analyses) + " band analyses";
  if (!o.delivered) {
    return text + "  " + steps + "; the synthesised coupler is delivered, without tuned files:\n  " + o.declined + "\n";
  }
  const BandMetrics& b = o.before;
  const BandMetrics& a = *o.after;
  const Coupler& s = o.synthesised;
  const Coupler& d = *o.delivered;
  text += "  figures over " + judged_words(plan, o) + "\n";
  auto row = [&](const std::string& name, const std::string& before, const std::string& after) {
    text += label(name) + padded(before, 16) + padded(after, 16) + "\n";
  };
  row("", "synthesised", "tuned");
  row("worst directivity", fixed(b.worst_directivity, 2) + " dB", fixed(a.worst_directivity, 2) + " dB");
  row("mean coupling", fixed(b.mean_coupling, 2) + " dB", fixed(a.mean_coupling, 2) + " dB");
  row("flatness", fixed(b.flatness, 2) + " dB", fixed(a.flatness, 2) + " dB");
  row("worst VSWR", fixed(b.worst_vswr, 4), fixed(a.worst_vswr, 4));
  row(mm ? "diameters (mm)" : "diameters (in)", diameters(s, mm), diameters(d, mm));
  row("edge distance", length_fixed(s.edge(1), mm), length_fixed(d.edge(1), mm));
  if (s.st.blk3.ntotal > 1) row("spacing", length_fixed(s.al(1), mm), length_fixed(d.al(1), mm));
  text += "  " + steps + "; every hole at least " + length_words(t.limits.min_diameter, mm) + " across with " +
          length_words(t.limits.min_web, mm) + " of metal to its neighbours and walls\n";
  if (o.robust) {
    const tuning::RobustResult& rb = *o.robust;
    text += "  robust tuning, " + std::to_string(rb.steps) + " more steps: 5th-percentile worst directivity " +
            fixed(rb.p5, 2) + " dB over the tolerances (nominal tuning " + fixed(rb.nominal_p5, 2) + " dB" +
            (rb.robust_kept ? ")\n" : "; the nominal tuning is kept)\n");
  }
  return text;
}

std::string tolerance_words(const tuning::Tolerances& t, bool mm) {
  const auto inches = [mm](double v) { return length_words(v, mm); };
  return std::to_string(t.trials) + " trials, " + (t.spread == tuning::Spread::uniform ? "uniform" : "normal (3 sigma)") +
         ", seed " + std::to_string(t.seed) + "; diameter +-" + inches(t.diameter) + ", edge distance +-" +
         inches(t.edge) + ", spacing +-" + inches(t.spacing) + ", wall +-" + inches(t.wall);
}

std::string spread(const TuningOutcome& o, const tuning::Tolerances& t, calibration::HoleModel model, bool mm) {
  std::string text = "Tolerances: " + tolerance_words(t, mm) + "\n";
  text += "  trials on the holes' model " + calibration::model_title(model) + "\n";
  const bool both = o.spread_after.has_value();
  auto three = [](const Percentiles& p, int decimals) {
    return padded(fixed(p.p5, decimals), 8) + padded(fixed(p.p50, decimals), 8) + padded(fixed(p.p95, decimals), 8);
  };
  auto row = [&](const std::string& name, auto pick, int decimals, const std::string& unit) {
    text += label(name) + three(pick(*o.spread_before), decimals);
    if (both) text += "  " + three(pick(*o.spread_after), decimals);
    text += unit + "\n";
  };
  text += label("") + padded("synthesised", 24) + (both ? "  " + padded("tuned", 24) : "") + "\n";
  text += label("") + "     5 %    50 %    95 %" + (both ? std::string("       5 %    50 %    95 %") : "") + "\n";
  row("worst directivity", [](const tuning::ToleranceSpread& s) { return s.worst_directivity; }, 2, " dB");
  row("flatness", [](const tuning::ToleranceSpread& s) { return s.flatness; }, 2, " dB");
  row("mean coupling", [](const tuning::ToleranceSpread& s) { return s.mean_coupling; }, 2, " dB");
  row("worst VSWR", [](const tuning::ToleranceSpread& s) { return s.worst_vswr; }, 4, "");
  return text;
}

std::string requirement_words(const tuning::Requirements& r) {
  std::string words;
  auto add = [&](const std::string& w) { words += (words.empty() ? "" : ", ") + w; };
  if (r.coupling_limit) {
    add("coupling " + shortest(*r.coupling) + " +- " + shortest(*r.coupling_limit) + " dB at every band frequency");
  }
  if (r.min_directivity) add("directivity at least " + shortest(*r.min_directivity) + " dB");
  if (r.max_vswr) add("VSWR at most " + shortest(*r.max_vswr));
  return words;
}

std::string yield_line(const std::string& name, const tuning::YieldEstimate& y) {
  std::string line = label(name + ":") + std::to_string(y.passed) + " of " + std::to_string(y.trials) + " trials, " +
                     fixed(100 * y.share, 1) + " % (95 % interval " + fixed(100 * y.low, 1) + " to " +
                     fixed(100 * y.high, 1) + " %)";
  if (y.passed == 0) line += ": no coupler cut meets the requirements";
  return line + "\n";
}

}  // namespace

std::string tuning_summary_text(const TuningPlan& plan, const TuningOutcome& o, bool millimetres) {
  std::string text;
  if (plan.tune) text += before_after(plan, o, millimetres);
  if (plan.tolerance) text += spread(o, *plan.tolerance, plan.model, millimetres);
  if (plan.requirements) {
    text += "Yield (" + requirement_words(*plan.requirements) + "), on the " +
            calibration::hole_model_name(plan.model) + " model's trials:\n";
    text += yield_line("synthesised", *o.yield_before);
    if (o.yield_after) text += yield_line("tuned", *o.yield_after);
  }
  return text;
}

}  // namespace brevantis
