// brevantis-export: the non-interactive companion of brevantis. It computes
// a coupler's response with the program's own sweep and writes it as
// Touchstone, CSV and SVG files, with a summary of the band.

#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "export/run_export.hpp"

int main(int argc, char** argv) {
  try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return brevantis::run_export(args, std::cout, std::cerr);
  } catch (const std::bad_alloc&) {
    // Not even the arguments could be held.
    std::cerr << "brevantis-export: out of memory\n";
    return 2;
  }
}
