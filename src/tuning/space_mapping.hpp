#pragma once
// Space mapping (Bandler et al., "Electromagnetic optimization exploiting
// aggressive space mapping", IEEE Trans. MTT 43(12), 1995, with the trust
// region of Bakr et al., MTT 46(12), 1998): a costly fine model (the
// full-wave solver) is driven by the fast coarse model (the analysis) so
// that the fine coupler does what the coarse optimum does in the model.
//
//   x_c*  the coarse optimum (the model-tuned coupler);
//   P(x_f) the parameter extraction: the coarse design whose response is
//         nearest the fine response of x_f;
//   f = P(x_f) - x_c*, solved for zero by quasi-Newton steps
//         B h = -f, x_f += h (h within a trust radius), with Broyden's update
//         of B from the identity.
// Each step costs one fine evaluation. The design is the tuning's vector of
// free quantities (symmetric diameters, edge distance, spacing; inches).

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "tuning/band_metrics.hpp"
#include "tuning/buildability.hpp"
#include "tuning/coupler.hpp"
#include "tuning/tune.hpp"
#include "tuning/tuning_variables.hpp"

namespace brevantis::tuning {

// A coupler's response at the band frequencies: the wave amplitudes at the
// coupled, isolated and input ports for a unit wave in at the input.
struct BandResponse {
  std::vector<float> f;  // GHz
  std::vector<double> coupled, isolated, reflected;
};

// The analysis' response of c at the frequencies f.
BandResponse coarse_response(Coupler c, const std::vector<float>& f);

// The band figures of a response, as the tuning judges a coupler (coupling,
// directivity and VSWR from the amplitudes).
BandMetrics metrics_of(const BandResponse& r);

// One evaluation of the fine model: the response of the coupler at the
// frequencies, or none when it could not be had (the run was stopped).
using FineModel = std::function<std::optional<BandResponse>(const Coupler&, const std::vector<float>& f)>;

// How far apart two responses are: the root mean square of the differences
// of the coupled and of the isolated amplitudes over the frequencies, both
// relative to the mean coupled amplitude of `to`, the isolated ones weighted
// as much as the directivity they decide.
double response_distance(const BandResponse& r, const BandResponse& to);

struct Extraction {
  std::vector<double> design;  // the coarse design found
  double distance = 0;         // its response's distance to the target
};

// Parameter extraction: the coarse design, near `start`, whose response is
// nearest `target`; every quantity within the bounds of the tuning's search.
Extraction extract_parameters(const Coupler& base, const TuningVariables& vars, const BandResponse& target,
                              const std::vector<double>& start);

// What the full-wave coupler must do. Without a directivity (or flatness)
// to reach, the mapping seeks the highest worst directivity it can.
struct SpaceMappingTargets {
  float coupling = 20.0f;            // dB
  float coupling_tolerance = 0.3f;   // dB either side, for the band's mean
  std::optional<float> coupling_limit;  // dB: every frequency within coupling +- this
  std::optional<float> directivity;  // dB, the least acceptable worst directivity
  std::optional<float> flatness;     // dB, the most acceptable
  std::optional<float> vswr;         // the most acceptable worst VSWR
};

struct SpaceMappingSettings {
  FreeQuantities free;
  ShopLimits limits;
  SpaceMappingTargets targets;
  int32_t budget = 5;            // fine evaluations at most, the first (at x_c*) included
  // Evaluations beyond the budget for the surrogate's steps on the coupling
  // (taken when the best coupler measured misses the coupling target), and
  // as many again for its steps on the flatness (when flatness is sought).
  int32_t surrogate_budget = 2;
  // The model's flatness tuning the surrogate's flatness steps take, when
  // the targets seek flatness (none: no such steps), and the band of the
  // frequencies f (its frequencies must be f).
  std::optional<TuneSettings> flatness_tuning;
  Band band;
  double tolerance = 2e-4;       // inches: |f| at which the mapping has closed
  double trust_radius = 0.010;   // inches: the first step's largest move of one quantity
};

struct SpaceMappingStep {
  std::vector<double> fine_design;  // x_f
  std::vector<double> extracted;    // P(x_f)
  double mismatch = 0;              // |P(x_f) - x_c*|, largest entry, inches
  double extraction_distance = 0;   // how well the coarse model reproduced the fine one
  BandMetrics fine, coarse;         // figures of the fine response and of the model at x_f
  BandResponse fine_response;
  bool accepted = false;            // the step improved on the best so far
  bool surrogate = false;           // a step of the surrogate fitted to the full-wave results
  bool flattening = false;          // of those, a step on the flatness
};

enum class SpaceMappingStop { closed, targets_met, no_progress, budget, stopped };

struct SpaceMappingResult {
  Coupler coupler;  // the best coupler measured against the targets (best_step)
  std::vector<SpaceMappingStep> steps;
  int32_t best = -1;  // its step
  SpaceMappingStop stop = SpaceMappingStop::budget;
};

// Whether a response's figures meet the targets.
bool meets_targets(const BandMetrics& m, const SpaceMappingTargets& t);

// How far a response's figures miss the targets, summed in dB (the VSWR as
// return loss); 0 when it meets them.
double shortfall_db(const BandMetrics& m, const SpaceMappingTargets& t);

// The best of the measured figures against the targets: the least
// shortfall, then (the flatness sought) the least flatness, else the highest
// worst directivity; the earlier of equals. -1 when there are none.
int32_t best_measured(const std::vector<BandMetrics>& measured, const SpaceMappingTargets& t);

// Whether the targets name a figure to reach beyond the coupling: when they
// do not, meeting the coupling does not end the mapping.
bool has_fixed_goal(const SpaceMappingTargets& t);

// Maps the coarse optimum onto the fine model. Every fine evaluation is at a
// buildable coupler. Deterministic: the same fine responses give the same
// steps, so a fine model that keeps its results (on disk) resumes a run.
SpaceMappingResult space_map(const Coupler& coarse_optimum, const std::vector<float>& f, const FineModel& fine,
                             const SpaceMappingSettings& settings);

}  // namespace brevantis::tuning
