// An exception that is not one of the program's faults still ends the run
// with one line on the standard error stream and exit status 2, after the
// console written so far.

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/run_program.hpp"
#include "support/program_run.hpp"

namespace brevantis {
namespace {

TEST(RunProgram, AnyExceptionIsOneLineAndStatusTwo) {
  const struct {
    const char* name;
    Clock clock;
    std::string err;
  } cases[] = {
      {"out_of_memory", []() -> DateTimeValues { throw std::bad_alloc(); }, "Runtime error: out of memory\n"},
      {"other", []() -> DateTimeValues { throw std::runtime_error("no clock"); }, "Runtime error: no clock\n"},
  };
  // The run reads its defaults file in the working folder first.
  const std::filesystem::path work = testing::fresh_folder("run-program-exceptions");
  testing::write_bytes(work / "BrevantisDEMO.DEF", testing::delivered_defaults());
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(work);
  for (const auto& c : cases) {
    std::istringstream in("");
    std::ostringstream out, err;
    EXPECT_EQ(run_program(in, out, err, c.clock), 2) << c.name;
    EXPECT_EQ(err.str(), c.err) << c.name;
  }
  std::filesystem::current_path(before);
}

}  // namespace
}  // namespace brevantis
