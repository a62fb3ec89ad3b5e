#pragma once
// What the Python module holds of a coupler, and what it asks of it, in
// plain C++: a coupler made from design-file keys (synthesised, or from
// given holes) through the design tool's own checks and the console's own
// runs, its response over any frequencies, its band figures, its tuning and
// its tolerance trials. Every fault is a ModelFault carrying the tools'
// message; the binding turns it into a Python exception.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "coupler/design_checks.hpp"
#include "coupler/design_file.hpp"
#include "coupler/design_runs.hpp"
#include "files/output_files.hpp"
#include "fullwave/level_run.hpp"
#include "fullwave/verify_estimate.hpp"
#include "fullwave/verify_run.hpp"
#include "input/clock.hpp"
#include "machining/wall_files.hpp"
#include "response/band_summary.hpp"
#include "response/export_sweep.hpp"
#include "tuning/robust_tune.hpp"
#include "tuning/tolerance.hpp"
#include "tuning/yield.hpp"

namespace brevantis::python {

// A value out of range, a wrong type, a file that is not one: the message as
// the tools word it.
class ModelFault : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// A value of the wrong type for its key ("a whole number is needed here").
class ModelTypeFault : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Design-file keys ("coupler.apertures") with their values, in order.
using DesignKeys = std::vector<std::pair<std::string, DesignValue>>;

// A guide settled from [guide] and [band] keys, as a design file settles it.
struct SettledGuide {
  float width = 0, height = 0, wall = 0;  // inches
  float band_low = 0, band_high = 0;      // GHz; 0 when no band was given or known
  float te10_cutoff = 0;                  // GHz
  std::vector<std::string> cautions;
};
SettledGuide settle_guide(const DesignKeys& keys);

class CouplerModel {
 public:
  // A synthesis from [coupler], [guide], [band], [analysis] keys.
  static std::shared_ptr<CouplerModel> synthesise(const DesignKeys& keys, const std::string& name);
  // A coupler of given holes (1 to ntotal, inches; the last spacing is
  // ignored) analysed at its design centre (GHz), with [guide], [band],
  // [analysis] keys and coupler.holes / coupler.coupling_db.
  static std::shared_ptr<CouplerModel> from_holes(const DesignKeys& keys, const std::string& name,
                                                        const std::vector<double>& diameters,
                                                        const std::vector<double>& edge_distances,
                                                        const std::vector<double>& spacings, double centre_ghz);
  // An aperture dimension file's text, named `name`, with the keys above.
  static std::shared_ptr<CouplerModel> read_aperture_file(const std::string& text, const std::string& name,
                                                                const DesignKeys& keys);
  // A design file's text, named `name`: its coupler synthesised, its
  // [tune], [tolerance] and [requirements] kept as the defaults of tune(),
  // tolerance() and the yield.
  static std::shared_ptr<CouplerModel> read_design(const std::string& text, const std::string& name);

  const std::string& name() const { return name_; }
  bool synthesised() const { return synthesised_; }
  const Design& design() const { return d_; }
  const DesignState& state() const { return *st_; }
  const DriverVars& vars() const { return *dv_; }
  const DesignReports& reports() const { return reports_; }
  // The design file's cautions and the dimensional run's, one line each.
  const std::vector<std::string>& cautions() const { return cautions_; }

  // The case the response is computed on (its own sweep's frequencies).
  const ExportCase& response_case() const { return case_; }
  // The response at the given frequencies (GHz; the case's own when empty)
  // on jobs threads (0: every core). Stops early, with nothing useful, when
  // stop is set.
  std::vector<SweepPoint> respond(const std::vector<float>& frequencies, int32_t jobs,
                                  const std::atomic<bool>& stop) const;

  // The tuning as the design tool runs it: the tuned coupler is delivered
  // only when it meets its limits and betters this one; else `declined`
  // says why and `coupler` is empty.
  struct Tuned {
    std::shared_ptr<CouplerModel> coupler;
    std::string declined;
    tuning::TuneResult nominal;
    std::optional<tuning::RobustResult> robust;
    tuning::BandMetrics before, after;  // at `band`
    std::vector<float> band;            // the frequencies judged, GHz
  };
  // keys: [tune] (and [tolerance] for robust tuning), over this coupler's
  // own sections of a design file.
  Tuned tune(const DesignKeys& keys, int32_t jobs, const std::atomic<bool>& stop) const;

  // The machine shop's files of one kind, named as in a design folder, with
  // lengths in millimetres or inches and `when` on the sheet and in the
  // files' stamps; the tolerances on the drawing are the design tool's (its
  // [tolerance], else the shop's defaults).
  // A coupler the shop cannot make is refused (the design tool's message),
  // or with allow_unbuildable written marked not for manufacture.
  std::vector<OutputFile> shop_files(ShopFile which, bool millimetres, const DateTimeValues& when,
                                     bool allow_unbuildable) const;

  // The full-wave verification, as the design tool's [verify] makes it:
  // the runs of its mesh choice (keys: verify.mesh, over the coupler's own
  // [verify]; by default the design file's) through the engine `program`
  // on `threads` threads, and the best
  // estimate with its uncertainty at the frequencies asked (GHz, within the
  // band; the band evenly in 81 when none are given). Stops early, with
  // nothing useful, when stop is set; the engine's scratch is removed
  // either way.
  struct FullWave {
    std::string mesh;
    std::vector<double> f;                          // GHz
    std::vector<fullwave::FullWavePoint> estimate;  // at f
    std::vector<fullwave::LevelResult> runs;        // each run's matrices and models
  };
  // done_seconds, when given, follows the runs' estimated seconds of work done.
  FullWave verify(const DesignKeys& keys, const std::vector<double>& frequencies, int32_t threads,
                  const std::string& program, const std::atomic<bool>& stop,
                  std::atomic<double>* done_seconds = nullptr) const;
  // What that verification will cost, before it starts: the line the design
  // tool says ("Full-wave verification, mesh coarse: 2 engine runs of ...
  // cells, about 9 s on 2 threads") and its estimated seconds.
  struct VerifyCost {
    std::string text;
    double seconds = 0;
  };
  VerifyCost verify_cost(const DesignKeys& keys, const std::vector<double>& frequencies, int32_t threads) const;

  struct Trials {
    tuning::ToleranceSpread spread;
    tuning::Tolerances tolerances;
    Design design;    // the coupler's design: its coupling, for requirements on it
    DesignFile file;  // what settled them, for the requirements
  };
  // keys: [tolerance] and tune.step, over this coupler's own sections.
  Trials tolerance(const DesignKeys& keys, int32_t jobs, const std::atomic<bool>& stop) const;

 private:
  // The runs of a verification and its frequencies (into out.mesh, out.f).
  fullwave::VerifyJob verify_job(const DesignKeys& keys, const std::vector<double>& frequencies, FullWave& out) const;
  CouplerModel() = default;
  static std::shared_ptr<CouplerModel> analysed(DesignFile file, const Design& d, const std::string& name,
                                                const std::string& aperture_file, float centre, int32_t ntotal,
                                                const ApertureArray& dia, const ApertureArray& edge,
                                                const ApertureArray& al, std::vector<std::string> cautions);
  void finish(std::vector<std::string> cautions);
  tuning::Coupler tuning_coupler() const;

  std::string name_;
  bool synthesised_ = false;
  DesignFile file_;  // the keys it was made from: the defaults of its tuning sections
  Design d_;
  std::shared_ptr<DesignState> st_ = std::make_shared<DesignState>();
  std::shared_ptr<DriverVars> dv_ = std::make_shared<DriverVars>();
  DesignReports reports_;
  std::vector<std::string> cautions_;
  ExportCase case_;
};

// The yield of the trials against [requirements] keys, over the sections the
// trials came from.
tuning::YieldEstimate yield_of(const CouplerModel::Trials& trials, const DesignKeys& keys);

}  // namespace brevantis::python
