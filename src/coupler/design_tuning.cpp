#include "coupler/design_tuning.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "analysis/usable_cores.hpp"
#include "progress/progress_report.hpp"
#include "text/number_text.hpp"

namespace brevantis {

namespace {

constexpr int32_t kEveryCore = 0;
// Robust tuning analyses the band once per trial and step: beyond this many
// trials it takes the first ones only (the result is still judged on all).
constexpr int32_t kMostRobustTrials = 1000;
// A run estimated to take longer than this says so before it starts.
constexpr double kLongSeconds = 10.0;

tuning::BandMetrics metrics_of(tuning::Coupler c, const std::vector<float>& f) {
  std::vector<tuning::BandPoint> points;
  tuning::analyse_band(c, f, points);
  return tuning::summarise_band(points);
}

double seconds_now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int32_t cores() { return usable_cores(); }

// Why the tuned coupler is not delivered, or nothing when it is better.
std::string judge(const TuningPlan& plan, const TuningOutcome& o, const tuning::Coupler& tuned, bool meets) {
  const tuning::TuneSettings& t = *plan.tune;
  const tuning::BandMetrics& b = o.before;
  const tuning::BandMetrics& a = *o.after;
  if (!meets) {
    if (std::fabs(a.mean_coupling - t.target_coupling) > t.coupling_tolerance) {
      return "the tuning could not meet its limits: its mean coupling " + fixed(a.mean_coupling, 2) +
             " dB is not within " + shortest(t.coupling_tolerance) + " dB of " + shortest(t.target_coupling) + " dB";
    }
    const std::vector<tuning::Shortfall> short_of = tuning::shortfalls(tuned, t.limits);
    if (!short_of.empty()) {
      return "the tuning could not meet its limits: " + tuning::shortfall_words(short_of.front(), tuned, t.limits);
    }
  }
  const std::string worst = "worst directivity " + fixed(a.worst_directivity, 2) + " dB tuned against " +
                            fixed(b.worst_directivity, 2) + " dB synthesised";
  if (o.robust) return "";  // judged on its percentile, once the trials are in
  if (t.objective == tuning::TuneObjective::directivity && !(a.worst_directivity > b.worst_directivity)) {
    return "the tuning did not improve the coupler: " + worst;
  }
  if (t.objective == tuning::TuneObjective::flatness) {
    if (!(a.flatness < b.flatness)) {
      return "the tuning did not improve the coupler: flatness " + fixed(a.flatness, 2) + " dB tuned against " +
             fixed(b.flatness, 2) + " dB synthesised";
    }
    if (t.min_directivity) {
      // The floor holds at the frequencies the tuning judges; between them
      // the directivity may dip by thousandths of a dB.
      const float held = o.tuned->after.worst_directivity;
      if (held < *t.min_directivity) {
        return "the tuning could not keep its floor: worst directivity " + fixed(held, 2) + " dB against the " +
               shortest(*t.min_directivity) + " dB asked";
      }
    } else if (a.worst_directivity < b.worst_directivity) {
      return "the tuning made the directivity worse: " + worst;
    }
  }
  return "";
}

// The shop's limits the synthesised coupler itself breaks, in words.
std::string synthesised_shortfall(const TuningPlan& plan, const tuning::Coupler& c) {
  const std::vector<tuning::Shortfall> s = tuning::shortfalls(c, plan.tune->limits);
  if (s.empty()) return "";
  return "; the synthesised coupler itself breaks the tuning's limits: " +
         tuning::shortfall_words(s.front(), c, plan.tune->limits);
}

}  // namespace

TuningWork tuning_work(const TuningPlan& plan, int32_t ntotal) {
  TuningWork w;
  w.frequencies = plan.band.frequencies().size();
  if (plan.tune) {
    // Every point of the gradient method with its central differences: two
    // analyses for each diameter (kept symmetric), the edge and the spacing.
    const double variables = (ntotal + 1) / 2 + 2;
    w.band_analyses += plan.tune->max_steps * (2 * variables + 1);
    if (plan.robust) {
      const double trials = std::min(plan.tolerance->trials, kMostRobustTrials);
      w.band_analyses += tuning::RobustSettings{}.max_steps * (trials + 1) + 2.0 * plan.tolerance->trials;
    }
  }
  if (plan.tolerance) w.band_analyses += 2.0 * plan.tolerance->trials;
  return w;
}

TuningOutcome run_tuning(const TuningPlan& plan, const DesignState& st, const DriverVars& dv,
                         const std::vector<float>& judged, std::ostream& err) {
  TuningOutcome out;
  out.synthesised.st = st;
  out.synthesised.dia = dv.dia;
  out.synthesised.edge = dv.edge;
  out.synthesised.al = dv.al;
  out.synthesised.correction = calibration::correction_of(plan.model);
  out.judged = judged.size() >= 2 ? judged : plan.band.frequencies();

  // The work, estimated from the time of one band analysis.
  const double start = seconds_now();
  metrics_of(out.synthesised, plan.band.frequencies());
  const double one = std::max(seconds_now() - start, 1e-6);
  const TuningWork work = tuning_work(plan, st.blk3.ntotal);
  const double cpu = one * work.band_analyses;
  if (cpu / cores() > kLongSeconds) {
    err << "brevantis-design: the tuning and tolerance trials take at most some " << shortest(work.band_analyses)
        << " analyses of the band at " << work.frequencies << " frequencies, about " << time_text(cpu)
        << " of computing: " << time_text(cpu / cores()) << " on " << cores() << " cores"
        << (stderr_is_terminal() ? "; progress follows" : "") << "\n";
  }
  if (plan.tune) {
    tuning::TuneSettings settings = *plan.tune;
    ProgressReport tuning_progress(err, "Tuning", settings.max_steps, stderr_is_terminal());
    settings.progress = [&](int32_t steps) { tuning_progress.advance(steps); };
    tuning::Coupler tuned;
    bool meets = false;
    if (plan.robust) {
      tuning::RobustSettings robust;
      robust.trials = std::min(plan.tolerance->trials, kMostRobustTrials);
      ProgressReport robust_progress(err, "Robust tuning", robust.max_steps, stderr_is_terminal());
      robust.progress = [&](int32_t steps) {
        tuning_progress.finish();
        robust_progress.advance(steps);
      };
      out.robust = tuning::robust_tune(out.synthesised, plan.band, settings, *plan.tolerance, robust);
      out.tuned = out.robust->nominal;
      tuned = out.robust->coupler;
      meets = out.robust->meets_constraints;
    } else {
      out.tuned = tuning::tune(out.synthesised, plan.band, settings);
      tuned = out.tuned->coupler;
      meets = out.tuned->meets_constraints;
    }
    tuning_progress.finish();
    // Stopped from elsewhere (a user's interrupt): what it gives is to be
    // discarded, so no analysis more (the judged band is hundreds of points;
    // the synthesised coupler's is made after the tuning for this).
    if (tuning::stop_asked(settings.stop)) return out;
    out.before = metrics_of(out.synthesised, out.judged);
    out.after = metrics_of(tuned, out.judged);
    out.declined = judge(plan, out, tuned, meets);
    if (out.declined.empty()) out.delivered = tuned;
  } else {
    out.before = metrics_of(out.synthesised, out.judged);
  }

  if (plan.tolerance) {
    const int32_t trials = plan.tolerance->trials;
    ProgressReport trial_progress(err, "Tolerance trials", 2.0 * trials, stderr_is_terminal());
    out.spread_before = tuning::tolerance_spread(out.synthesised, plan.band, *plan.tolerance, kEveryCore,
                                                 [&](int32_t done) { trial_progress.advance(done); });
    if (out.delivered) {
      out.spread_after = tuning::tolerance_spread(*out.delivered, plan.band, *plan.tolerance, kEveryCore,
                                                  [&](int32_t done) { trial_progress.advance(trials + done); });
    }
    trial_progress.finish();
    // Robust tuning is there for the 5th percentile: it must raise it.
    if (out.robust && out.spread_after &&
        !(out.spread_after->worst_directivity.p5 > out.spread_before->worst_directivity.p5)) {
      out.declined = "the tuning did not improve the coupler: 5th-percentile worst directivity " +
                     fixed(out.spread_after->worst_directivity.p5, 2) + " dB tuned against " +
                     fixed(out.spread_before->worst_directivity.p5, 2) + " dB synthesised";
      out.delivered.reset();
      out.spread_after.reset();
    }
  }
  if (!out.declined.empty()) out.declined += synthesised_shortfall(plan, out.synthesised);
  if (plan.requirements) {
    out.yield_before = tuning::yield_of(out.spread_before->trial_metrics, *plan.requirements);
    if (out.spread_after) out.yield_after = tuning::yield_of(out.spread_after->trial_metrics, *plan.requirements);
  }
  return out;
}

}  // namespace brevantis
