#pragma once
// What a plot says about the coupler it shows: a title naming the design
// (law, coupling, apertures, guide), a subtitle with the wall, and the band
// the coupler is meant for.
//   "20 dB Chebyshev coupler: one row of 7 apertures in WR-90"
//   "Coupler of 19.97 dB at 10.3 GHz: 7 pairs of apertures in a 0.95 x 0.45 in guide"

#include <string>

#include "response/export_case.hpp"
#include "plots/plot_panel.hpp"

namespace brevantis {

// centre_coupling (dB) at centre_f (GHz) names the coupling when the input
// does not state the design's.
std::string plot_title(const ExportCase& c, float centre_coupling, float centre_f);
// "Wall 0.05 in, aluminum (4 micro-ohm-cm), roughness 125 micro-inches; HolesDEMO.DAT"
std::string plot_subtitle(const ExportCase& c);

// The band of a synthesis report; else the recommended band of the standard
// guide of this width and height; else the guide's usual band, 1.25 to 1.9 times its TE10
// cut-off.
Band plot_band(const ExportCase& c);

}  // namespace brevantis
