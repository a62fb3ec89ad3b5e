// The defaults file on arbitrary bytes: the whole program runs in a private
// working folder that holds the bytes as its defaults file, with a console
// input of a few empty answers. It ends with status 0 (a faulty entry,
// reported on the console) or 2 (the console input ends), never otherwise;
// a faulty file stops the run before any question is asked.

#include <cstdint>
#include <string>

#include "input/defaults_file.hpp"
#include "support/fuzz_support.hpp"

namespace fz = brevantis::fuzzing;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fz::enter_private_folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fz::reset_folder({{brevantis::kDefaultsFileName, std::string(reinterpret_cast<const char*>(data), size)}});
  const fz::RunResult run = fz::run_whole_program(std::string(6, '\n'), 1 << 20);
  fz::check_run(run);
  const bool faulty = run.out.find("ERROR detected in default value data file") != std::string::npos;
  if (faulty && run.status != 0) fz::finding("a faulty defaults file that does not end the run with status 0");
  if (faulty && run.out.find('=') != std::string::npos) fz::finding("a question asked after a faulty defaults file");
  if (!faulty && run.status == 0) fz::finding("a run of empty answers that ends with status 0");
  return 0;
}
