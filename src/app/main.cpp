// brevantis: synthesis and analysis of waveguide multi-hole topwall couplers.
// It takes no arguments and no settings; it talks on the console and reads
// its defaults file from the working folder.

#include <iostream>

#include "app/run_program.hpp"

int main() {
  std::ios::sync_with_stdio(false);
  return brevantis::run_program(std::cin, std::cout, std::cerr, brevantis::system_date_and_time);
}
