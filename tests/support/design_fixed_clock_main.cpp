// brevantis-design with its clock fixed at 7 March 2024, 9:05:07, the clock
// of the console under test, so that its reports can be compared whole.

#include <iostream>
#include <string>
#include <vector>

#include "design/run_design.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return brevantis::run_design(args, std::cout, std::cerr, [] {
    return brevantis::DateTimeValues{2024, 3, 7, 60, 9, 5, 7, 250};
  });
}
