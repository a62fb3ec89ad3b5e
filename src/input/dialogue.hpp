#pragma once
// What every question of the input routine works with: the channels, the
// design state, the driver's variables, the clock, and the routine's own
// values that are set afresh at every call.

#include <array>
#include <cstdint>

#include "input/clock.hpp"
#include "state/design_state.hpp"
#include "state/driver_vars.hpp"
#include "state/fixed_text.hpp"
#include "text/channels.hpp"

namespace brevantis {

// Resistivities (micro-ohm-cm) and roughnesses (micro-inch) of the material menus.
inline constexpr std::array<float, 6> ro{1.6f, 1.7f, 2.5f, 4.0f, 7.0f, 11.8f};
inline constexpr std::array<float, 4> rough{250.0f, 125.0f, 63.0f, 32.0f};
// The most apertures of a coupler; it also bounds the superimposed arrays.
inline constexpr int32_t narry = 50;

struct Dialogue {
  Channels& ch;
  DesignState& st;
  DriverVars& dv;
  const Clock& clock;
  // The word the frequency cautions print after "requires".
  FixedText<9> oper{"Operating"};

  // Console answers; faults end the run.
  float number() { return ch.read_number("tcinput"); }
  int32_t menu() { return ch.read_menu("tcinput"); }
  FixedText<20> name() { return ch.read_name("tcinput"); }
};

}  // namespace brevantis
