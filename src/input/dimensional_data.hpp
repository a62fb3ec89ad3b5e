#pragma once
// The dimensional data dialogue, through to the storage question (and, in
// analysis option 2, the analysis frequencies before it). from_table: the
// phase of its own (the popular waveguide table first); otherwise it follows
// the guide width within a new analysis design.

#include "input/dialogue.hpp"

namespace brevantis {

void dimensional_data(Dialogue& q, bool from_table);

}  // namespace brevantis
