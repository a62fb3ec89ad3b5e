// The design file on arbitrary bytes: read, checked (its tuning sections
// too: robust tuning and requirements only with tolerances, a band of 1 to
// 2001 frequencies; the tuning itself is not run) and, when it is a
// design, run through the synthesis, the analysis and the making of every
// file of its folder (in memory; nothing is written; its response files over
// at most 21 frequencies). A fault is one line of
// printable text that names the file; a design that passes the checks has a
// coupler of 1 to 50 apertures in a guide it fits, and its reports are the
// records of the console (every line ended by CR LF).

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/rwgcfr.hpp"
#include "coupler/design_checks.hpp"
#include "coupler/design_file.hpp"
#include "design/design_files.hpp"
#include "coupler/design_runs.hpp"
#include "coupler/tuning_plan.hpp"
#include "support/fuzz_support.hpp"

namespace fz = brevantis::fuzzing;
using namespace brevantis;

namespace {

const std::string kName = "fuzz.toml";

// Sweeps longer than this are checked but not run: they are no fault, only slow.
constexpr int32_t kLongestSweep = 2001;
// The folder's own sweep (the response files, on the holes' model asked,
// whose interaction of large couplers takes milliseconds a frequency) is made
// over at most this many of the band's frequencies: the files are made the
// same way whatever their length.
constexpr int32_t kLongestFolderSweep = 21;

void check_fault(const std::string& problem) {
  if (problem.rfind(kName, 0) != 0) fz::finding("a fault that does not name the file: " + problem);
  for (const char c : problem) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) {
      fz::finding("a fault that is not one line of printable text: " + problem);
    }
  }
}

void check_records(const std::string& report, const char* which) {
  if (report.empty()) fz::finding(std::string("an empty ") + which + " report");
  for (std::size_t at = report.find('\n'); at != std::string::npos; at = report.find('\n', at + 1)) {
    if (at == 0 || report[at - 1] != '\r') fz::finding(std::string("a line of the ") + which + " report without CR LF");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  DesignFile file;
  std::string problem = read_design_file(text, kName, file);
  if (!problem.empty()) {
    check_fault(problem);
    return 0;
  }
  Design d;
  std::vector<std::string> cautions;
  problem = check_design(file, d, cautions);
  for (const std::string& c : cautions) check_fault(c);
  if (!problem.empty()) {
    check_fault(problem);
    return 0;
  }
  TuningPlan plan;
  problem = check_tuning(file, d, plan);
  if (!problem.empty()) {
    check_fault(problem);
    return 0;
  }
  if ((plan.robust || plan.requirements) && !plan.tolerance) fz::finding("robust tuning or a yield without tolerances");
  const std::size_t band = plan.band.frequencies().size();
  if (band < 1 || band > 2001) fz::finding("a tuning band of " + std::to_string(band) + " frequencies passed");

  if (d.ntotal < 1 || d.ntotal > 50) fz::finding("a design of " + std::to_string(d.ntotal) + " apertures passed");
  if (!(d.b < d.a) || !(d.t < d.a) || !(d.fg2 > d.fg1)) fz::finding("a guide or band that does not fit passed");

  auto st = std::make_unique<DesignState>();
  auto dv = std::make_unique<DriverVars>();
  DesignReports reports;
  synthesise(d, fz::fixed_clock(), *st, *dv, reports);
  check_records(reports.electrical, "electrical");
  check_records(reports.dimensional, "dimensional");
  if (sweep_count(d.fstart, d.fstop, d.fstep) > kLongestSweep) return 0;
  analyse(d, *st, *dv, reports);
  check_records(reports.frequency, "frequency");
  if (sweep_count(d.fstart, d.fstop, d.fstep) > kLongestFolderSweep) {
    d.fstep = (d.fstop - d.fstart) / static_cast<float>(kLongestFolderSweep - 1);
  }
  DesignFolder folder;
  DrawingOptions drawing;
  drawing.when = fz::fixed_clock();
  drawing.solid = false;  // the solid model's library is not the design file's to fuzz
  problem = design_folder(kName, d, *st, *dv, reports, 1, drawing, folder);
  if (!problem.empty()) check_fault(kName + ": " + problem);
  return 0;
}
