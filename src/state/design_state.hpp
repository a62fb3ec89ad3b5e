#pragma once
// The one record of all design data, shared by the dialogue, the three
// computations and the report writers for the whole run. Every field starts
// at zero (texts at zero bytes); no field is cleared between designs.
//
// Units: lengths in inches, frequencies in GHz, couplings in dB.

#include <cstdint>

#include "state/fixed_text.hpp"

namespace brevantis {

// Wavelengths and design frequencies.
struct Blk1 {
  float lg1 = 0;   // guide wavelength at fg1
  float lg2 = 0;   // guide wavelength at fg2
  float lc10 = 0;  // TE10 cut-off wavelength, 2*a
  float fg1 = 0;   // lowest operating frequency
  float fg2 = 0;   // highest operating frequency
  float fc10 = 0;  // TE10 cut-off frequency, speed/lc10
  float lg0 = 0;   // guide wavelength at fg0
  float fg0 = 0;   // design centre frequency
};

// Analysis sweep, element count, storage flags and wall material.
struct Blk2 {
  float fstart = 0;
  float fstop = 0;
  float fstep = 0;
  int32_t n = 0;       // coupling elements handed to the distribution
  int32_t istore = 0;  // 1: the dimensional report also goes to unit 1
  int32_t istor1 = 0;  // 1: the frequency analysis report also goes to unit 2
  float res = 0;       // resistivity, ohm-inch (res1 * 3.937008e-07)
  float res1 = 0;      // resistivity, micro-ohm-cm, as chosen
  float sr = 0;        // RMS roughness, inch (sr1 * 1e-6)
  float sr1 = 0;       // RMS roughness, micro-inch, as chosen
};

// Guide and aperture geometry, aperture counts.
struct Blk3 {
  float a = 0;     // inside width (broad wall)
  float b = 0;     // inside height
  float t = 0;     // common wall thickness
  float x = 0;     // edge distance of the aperture being modelled
  float pair = 0;  // apertures side by side at each position (1, 2, or -686)
  int32_t nholes = 0;
  int32_t marrys = 0;
  int32_t ntotal = 0;
};

// The user's selections.
struct Blk4 {
  int32_t iselect = 0;  // phase: 0 start-up, 2 new design, 3 dimensions, 1 frequencies; -1 fatal file fault
  int32_t iconfig = 0;  // 1 one array, 2 superimposed arrays
  int32_t ifunc = 0;    // 1 analysis, 2 synthesis
  int32_t iop = 0;      // analysis option: 1 circuit elements, 2 frequency analysis
  int32_t isubop = 0;   // analysis sub-option: 1 typed dimensions, 2 data file
};

// Report labels and file names.
struct Blk5 {
  FixedText<9> syn;
  FixedText<10> type9;
  FixedText<20> config1;
  FixedText<3> pair1;
  FixedText<20> fn;   // dimensional report file (unit 1)
  FixedText<20> fn1;  // frequency analysis report file (unit 2)
  FixedText<20> fn2;  // the user's aperture dimension file (unit 3)
};

// Date and time of the current design.
struct Blk6 {
  int32_t imon = 0;
  int32_t iday = 0;
  int32_t iyr = 0;
  int32_t ihr = 0;
  int32_t imin = 0;
  int32_t isec = 0;
};

// Defaults from the defaults file.
struct Blk7 {
  float coupdef = 0;
  int32_t ndef = 0;
  int32_t nholesdef = 0;
  int32_t marrysdef = 0;
  float adef = 0;
  float fg1def = 0;
  float fg0def = 0;
  float fg2def = 0;
};

struct Blk8 {
  float bdef = 0;
  float tdef = 0;
  float xdef = 0;
  float fstartdef = 0;
  float fstopdef = 0;
  float fstepdef = 0;
  float resdef = 0;
  float srdef = 0;
};

struct DesignState {
  Blk1 blk1;
  Blk2 blk2;
  Blk3 blk3;
  Blk4 blk4;
  Blk5 blk5;
  Blk6 blk6;
  Blk7 blk7;
  Blk8 blk8;
};

}  // namespace brevantis
