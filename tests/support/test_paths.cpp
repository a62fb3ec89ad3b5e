#include "support/test_paths.hpp"

namespace brevantis::testing {

std::string source_dir() { return BREVANTIS_SOURCE_DIR; }
std::string vectors_dir() { return source_dir() + "/tests/text/vectors"; }
std::string fixed_clock_program() { return BREVANTIS_FIXED_CLOCK_EXE; }
std::string delivered_program() { return BREVANTIS_EXE; }

}  // namespace brevantis::testing
