#pragma once
// The values the dialogue derives from its answers, free of the console, so
// that a design read from a file derives them exactly as the dialogue does.
// Every step is in single precision, each named value rounded when stored.

#include <cstdint>

#include "input/clock.hpp"
#include "state/design_state.hpp"

namespace brevantis {

// The guide width and its TE10 cut-off: a, lc10 = 2a, fc10 = speed/lc10.
void set_guide_width(DesignState& st, float a);

// TE20 cut-off frequency (GHz) of a guide a inches wide: speed/a.
float te20_cutoff(float a);

// From the band fg1 to fg2 of w (lg1 already set): lg2; the design guide
// wavelength lg0 = 2 lg1 lg2/(lg1 + lg2); the spacing qwave, a quarter of
// lg0 rounded to the nearest thousandth of an inch and then lengthened by
// pval percent; and the design centre fg0, whose guide wavelength is lg0.
void band_spacing(Blk1& w, float& qwave, float pval);

// The design centre of a coupler under analysis, from w.fg0: its guide
// wavelength lg0, and the quarter-wave spacing qwave rounded to the nearest
// thousandth of an inch.
void analysis_centre(Blk1& w, float& qwave);

// Apertures of nholes-aperture arrays superimposed marrys times, each
// shifted by half an array (rounded up): nholes + (marrys - 1)(nholes + 1)/2.
int32_t composite_total(int32_t nholes, int32_t marrys);
// The most arrays of nholes apertures whose composite holds at most 50.
int32_t max_arrays(int32_t nholes);

// The edge distance for best coupling flatness in a wall of no thickness:
// tan(pi xs/a) is the guide wavelength at fg0 over 2a.
float suggested_edge_distance(const DesignState& st);

// The wall material: res1 (micro-ohm-cm) and sr1 (micro-inch) as chosen, res
// and sr in ohm-inch and inch for the loss calculation.
void set_wall_material(Blk2& m, float res1, float sr1);

// The date and time of a design, as its reports print them.
void stamp_design(Blk6& when, const DateTimeValues& values);

}  // namespace brevantis
