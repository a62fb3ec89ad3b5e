#pragma once
// Whether the machine shop can make the coupler delivered, checked before
// any file is written: holes that overlap along the guide or across it (a
// pair), that break into the side wall, that leave less metal than the
// shop's web between them or to the side wall, or that are smaller than the
// shop's smallest drill. One message per broken rule, naming the holes as
// the drawing numbers them, the metal left (or how far they overlap) and
// what to change.

#include <string>
#include <vector>

#include "coupler/tuning_plan.hpp"
#include "drawing/wall_layout.hpp"
#include "state/design_state.hpp"
#include "state/driver_vars.hpp"
#include "tuning/buildability.hpp"
#include "tuning/coupler.hpp"

namespace brevantis {

tuning::Coupler coupler_of(const DesignState& st, const DriverVars& dv);

// Lengths in the messages in the drawing's unit. A coupler with a hole that
// no diameter realises has no faults here: that is the design's own fault.
std::vector<std::string> build_faults(const tuning::Coupler& c, const tuning::ShopLimits& limits, LengthUnit unit);

// A length as the shop's messages give it: 4 decimals of an inch, 3 of a mm.
std::string shop_length(double inches, LengthUnit unit);

// The limits a delivered coupler is held to: the shop's defaults, or the
// tuning's where it allows finer work (stricter limits of the tuning bind
// the tuning alone, which delivers the synthesised coupler when it cannot
// keep them).
tuning::ShopLimits delivery_limits(const TuningPlan& plan);

// "<source>: <what> cannot be made...; nothing is written, <allowing> writes
// <them> marked NOT FOR MANUFACTURE", then a line for each fault.
std::string refusal_text(const std::string& source, const std::string& headline, const std::string& allowing,
                         const std::string& them, const std::vector<std::string>& faults);

// The refusal of a coupler the shop cannot make: the limits, then each fault
// on a line of its own, every line led by `source`; `allowing` names what
// writes it anyway, marked.
std::string unbuildable_text(const std::string& source, const std::string& which, const tuning::ShopLimits& limits,
                             LengthUnit unit, const std::vector<std::string>& faults, const std::string& allowing);

}  // namespace brevantis
