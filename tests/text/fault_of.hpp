#pragma once
// The fault that an action ends the run with; a test failure when it ends
// none.

#include <gtest/gtest.h>

#include "text/fatal_fault.hpp"

namespace brevantis::testing {

template <typename Action>
FatalFault fault_of(Action action) {
  try {
    action();
  } catch (const FatalFault& fault) {
    return fault;
  }
  ADD_FAILURE() << "no fault";
  return FatalFault("", "");
}

}  // namespace brevantis::testing
