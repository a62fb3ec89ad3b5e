// The program with its clock fixed at 7 March 2024, 9:05:07, so that whole
// transcripts can be compared. Everything else is the delivered program.

#include <iostream>

#include "app/run_program.hpp"

int main() {
  std::ios::sync_with_stdio(false);
  return brevantis::run_program(std::cin, std::cout, std::cerr, [] {
    return brevantis::DateTimeValues{2024, 3, 7, 60, 9, 5, 7, 250};
  });
}
