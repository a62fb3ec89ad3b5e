#pragma once
// What an engineer first asks of a coupler over its band: the coupling at
// the band centre, how flat the coupling is, and the worst directivity, VSWR
// and thru loss, each with the frequency where it occurs. The figures of the
// design band are over the band's frequencies only; the figures of a sweep
// that reaches beyond the band are told apart as the sweep's.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "response/export_case.hpp"
#include "response/export_sweep.hpp"
#include "response/rounding_bound.hpp"

namespace brevantis {

struct BandValue {
  float value = 0;
  float f = 0;  // GHz
};

struct BandSummary {
  BandValue centre_coupling;  // at the frequency nearest the middle of the sweep
  BandValue least_coupling, most_coupling;
  BandValue worst_directivity;  // the smallest
  BandValue worst_vswr;         // the largest
  BandValue worst_loss;         // the largest thru loss
};

// The points must not be empty. On a tie the lower frequency is reported.
BandSummary summarise(const std::vector<SweepPoint>& points);

// The band the coupler was designed for: a synthesis report's or a design
// file's operating band (GHz), or none (an aperture file states none).
std::optional<std::pair<float, float>> design_band(const ExportCase& c);

// The figures a run reports: over the design band's frequencies of the
// sweep, and over the whole sweep when it reaches beyond the band (or the
// coupler has no design band).
struct CaseSummary {
  std::optional<std::pair<float, float>> design_band;
  std::optional<BandSummary> band;  // none when no frequency of the sweep lies in the band
  std::size_t band_count = 0;       // frequencies of the sweep in the band
  std::optional<BandSummary> sweep;  // none when the sweep lies wholly in the band
  // How far the rounding of dimensions given to four decimals can move the
  // first figures (the band's, else the sweep's); set by add_rounding_bound.
  std::optional<RoundingBound> rounding;
};

// A frequency is in the band when it lies within half the 0.0001 GHz the
// summary prints of it.
CaseSummary summarise_case(const ExportCase& c, const std::vector<SweepPoint>& points);

// The points the summary's first figures are over: those in the design band
// when any is, else the whole sweep.
std::vector<SweepPoint> summary_points(const CaseSummary& s, const std::vector<SweepPoint>& points);

// Sets s.rounding when the coupler's dimensions hold four decimals (a stored
// report, or an aperture file typed from one), with the analyses on jobs
// threads.
void add_rounding_bound(const ExportCase& c, const std::vector<SweepPoint>& points, int32_t jobs, CaseSummary& s);

// The summary as printed on standard output: the guide in inches, or in
// millimetres.
std::string summary_text(const ExportCase& c, const CaseSummary& s, bool millimetres = false);

}  // namespace brevantis
