#pragma once
// The hole diameter solver: the diameter that gives the coupling crp at the
// guide wavelength lg0, with the circuit X/Zo, BY/Yo, BZ/Yo at that diameter.
// d[0] first estimate, d[1] without wall thickness, d[2] final diameter.

#include <array>
#include <cstdint>

#include "state/design_state.hpp"

namespace brevantis {

enum class HoleOutcome {
  realised,     // d[2] realises crp within the search tolerance
  unreachable,  // the model cannot reach crp; d[2] and the circuit are not a design
};

HoleOutcome hole(const Blk3& geometry, float crp, std::array<float, 3>& d, float& xxp, float& byp,
                 float& bzp, float lg0);

}  // namespace brevantis
