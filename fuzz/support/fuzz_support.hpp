#pragma once
// What the fuzz targets share: a private working folder, the delivered input
// files, a console that stops a run whose output grows without bound, and the
// checks every run of the whole program must pass.

#include <map>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>

#include "input/clock.hpp"

namespace brevantis::fuzzing {

// Makes a fresh folder under the system's temporary folder and makes it the
// working folder of the process. Call once, from LLVMFuzzerInitialize.
void enter_private_folder();

// Empties the working folder and places the given files (name -> bytes) in it.
void reset_folder(const std::map<std::string, std::string>& files);

// A file of the project (path relative to its root).
std::string project_file(const std::string& relative);

// The clock of the transcripts: 7 March 2024, 9:05:07.
DateTimeValues fixed_clock();

// Thrown by BoundedOutput when a run writes more than its budget. A user may
// ask for a sweep of millions of frequencies, which is no fault but no use to
// the fuzzer either.
struct OutputBudgetSpent : std::runtime_error {
  OutputBudgetSpent() : std::runtime_error("console output budget spent") {}
};

// A console that keeps what is written, up to a budget.
class BoundedOutput : public std::streambuf {
 public:
  explicit BoundedOutput(std::size_t budget) : budget_(budget) {}
  const std::string& text() const { return text_; }
  // Whether the budget ran out. The program may catch what the buffer threw
  // (it ends on any exception with its own fault report), so the run's end
  // alone does not tell.
  bool spent() const { return spent_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;

 private:
  std::size_t budget_;
  std::string text_;
  bool spent_ = false;
};

struct RunResult {
  int status = -1;
  bool budget_spent = false;
  std::string out;
  std::string err;
};

// The whole program on `console_input`, in the working folder as it stands.
RunResult run_whole_program(const std::string& console_input, std::size_t output_budget);

// The checks every run must pass: exit status 0 or 2; every console line
// ends with CR LF; after status 2 the fault is two lines on standard error.
// Aborts (a finding) when one fails.
void check_run(const RunResult& run);

// Stops the fuzzer with a message: a property does not hold.
[[noreturn]] void finding(const std::string& what);

}  // namespace brevantis::fuzzing
