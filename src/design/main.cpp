// brevantis-design: a whole coupler design from a file, through the
// program's own synthesis and analysis, to a folder of everything needed to
// verify and machine it.

#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "design/run_design.hpp"

int main(int argc, char** argv) {
  try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return brevantis::run_design(args, std::cout, std::cerr, brevantis::system_date_and_time);
  } catch (const std::bad_alloc&) {
    // Not even the arguments could be held.
    std::cerr << "brevantis-design: out of memory\n";
    return 2;
  }
}
