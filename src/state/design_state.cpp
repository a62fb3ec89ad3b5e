#include "state/design_state.hpp"
