#pragma once
// The hole model calibrated on the finite elements: each aperture's four
// waves (reflected, thru, coupled and isolated), amplitude and phase,
// corrected to those of the engine, and its two mode circuits made from
// them.
//
// At every point of the calibration's grid the correction is the engine's
// waves' excess over the classical model's waves of the same hole in the
// same guide, in units of the hole's classical size (the sum of
// the sizes of its three terms, |xx| / z0 + (|by| + |bz|) z0, which scales
// as the diameter cubed and never vanishes where the terms cancel). A
// coupler's aperture takes the excesses interpolated smoothly at its d/a,
// place, T/d and f/fc in each guide of the calibration, and between the
// guides in b/a, times its own classical size, over its own classical
// waves: one table serves every guide. The waves then make the aperture's
// two mode circuits: a lossless hole's even and odd modes are each a
// symmetric lossless two-port, the mode's element (as the model has it) in
// the middle of a short length of guide of its own phase, so the corrected
// coupler stays lossless. Outside the grid the excesses at its edge are
// taken (and a caution says so).

#include <array>
#include <complex>
#include <string>
#include <vector>

#include "analysis/mode_elements.hpp"
#include "calibration/calibration_table.hpp"

namespace brevantis::calibration {

// A hole's waves for a wave into port 1: S11, S21, S31, S41.
struct HoleWaves {
  std::complex<double> reflected, thru, coupled, isolated;
};

// Where an aperture stands on the grid, and its corrections there.
struct HoleFit {
  double d_a = 0, place = 0, t_d = 0, f_fc = 0, b_a = 0;
  bool pair = false;
  // Which coordinates lie outside the grid.
  bool d_a_out = false, place_out = false, t_d_out = false, f_fc_out = false, b_a_out = false;
  HoleWaves excess;  // the engine's waves' excess, in units of the hole's classical size
};

class CalibratedHoles final : public ElementCorrection {
 public:
  explicit CalibratedHoles(CalibrationTable table);

  ModeCircuits corrected(const Blk3& geometry, const ApertureShape& shape, const GuideWave& wave,
                         const ApertureTerms& terms, float z0) const override;
  // The apertures' interaction through the guide's evanescent modes
  // (hole_interaction.hpp), each aperture as its corrected circuits have it.
  ChainChange chain_change(const Blk3& geometry, const PlacedAperture* apertures, int32_t count,
                           float f) const override;
  std::string title() const override;

  // The aperture of diameter shape.d at shape.x in geometry at f/fc.
  HoleFit fit(const Blk3& geometry, const ApertureShape& shape, double f_fc) const;
  const CalibrationTable& table() const { return table_; }
  // The grid of single holes or pairs (every guide's is the same).
  const WaveGrid& grid(bool pair) const { return pair ? table_.guides[0].pair : table_.guides[0].one; }
  // The guides' b/a, ascending.
  const std::vector<double>& b_a() const { return b_a_; }

 private:
  CalibrationTable table_;
  std::vector<double> b_a_;
  // The excesses at every point of each guide's grids, in their order.
  std::vector<std::vector<HoleWaves>> at_[2];
};

// The place of a hole of diameter d centred x from the side wall of a
// guide of width a (a pair's at x and a - x), and its centre from a place.
double place_of(double d, double x, double a, bool pair);
double centre_of(double d, double place, double a, bool pair);

// The mode circuits of a hole's waves (made lossless: each element's
// reactance from the ratio of its mode's reflection to its transmission,
// the phase from the transmission), and the waves of mode circuits.
ModeCircuits circuits_of(const HoleWaves& w);
HoleWaves waves_of(const ModeCircuits& c);

// The classical terms of a hole in a guide a x b, wall t, at f (GHz), and
// the guide's wave impedance there.
struct ClassicalHole {
  ApertureTerms terms;
  float z0 = 0;
};
ClassicalHole classical_hole(float a, float b, float t, float pair, float d, float x, float f);
// Its size: |xx| / z0 + (|by| + |bz|) z0.
double classical_size(const ApertureTerms& t, float z0);

}  // namespace brevantis::calibration
