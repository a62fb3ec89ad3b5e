#pragma once
// A design's couplers through the full-wave solver: every run planned, its
// cost said on standard error before the first starts, the runs made with
// their progress (on a terminal only) and their times on standard error,
// the estimate formed, and every file of the verification with the
// summary's part.
//
// Files of each coupler, its prefix before every name ("" or "tuned-"):
//   fullwave.s4p, fullwave.csv, fullwave.svg   the best estimate against the model
//   fullwave-<run>.s4p                         each run's own matrix ("coarse",
//                                              "coarse-offset", ...)
//   fullwave/<model file>                      the engine's model of every run
//                                              (openEMS: <run>-port<N>.xml; the
//                                              finite elements: <level>.json)

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "files/output_files.hpp"
#include "fullwave/coupler_model.hpp"
#include "fullwave/engine.hpp"
#include "response/export_case.hpp"

namespace brevantis {

struct CouplerToVerify {
  std::string prefix;  // of its files
  std::string title;   // in the files and the summary
  const ExportCase* response = nullptr;  // the model, at its own wall material
  fullwave::CouplerModel model;          // mm
};

struct VerifyRequest {
  std::string engine = "fem";  // fem | openems
  std::string mesh;            // one of the engine's mesh choices
  std::vector<double> listed;  // GHz, the frequencies the summary lists
  double f_low = 0, f_high = 0;  // the band, GHz
  fullwave::EngineSettings settings;  // its programs, threads and processes
  int32_t jobs = 1;            // of the model's sweep
};

inline constexpr const char* kStopped = "stopped";

// Returns an empty string, kStopped when stop() said so (the engine is
// stopped and its scratch files removed), or the problem in one line.
std::string verify_couplers(const std::vector<CouplerToVerify>& couplers, const VerifyRequest& request,
                            std::ostream& err, bool terminal, const std::function<bool()>& stop,
                            std::vector<OutputFile>& files, std::string& summary);

}  // namespace brevantis
