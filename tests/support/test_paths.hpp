#pragma once
// Where the tests find the project's files and the programs under test.

#include <string>

namespace brevantis::testing {

std::string source_dir();             // the project root
std::string vectors_dir();            // tests/text/vectors
std::string fixed_clock_program();    // brevantis with the clock fixed
std::string delivered_program();      // brevantis as delivered

}  // namespace brevantis::testing
