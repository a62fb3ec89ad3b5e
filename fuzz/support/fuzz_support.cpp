/*
 * Runs the whole program on in-memory streams and judges the result. Console text gathers in a
 * BoundedOutput, whose exception cuts off a run over budget, and status and texts go into a
 * RunResult for check_run. enter_private_folder must come before reset_folder, which empties
 * whatever folder is current. A failed check ends in finding, which aborts the process.
 */
#include "support/fuzz_support.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/run_program.hpp"

namespace fs = std::filesystem;

namespace brevantis::fuzzing {

namespace {
fs::path private_folder;
void remove_private_folder() {
  std::error_code ignored;
  fs::remove_all(private_folder, ignored);
}
}  // namespace

void enter_private_folder() {
  std::string pattern = (fs::temp_directory_path() / "brevantis-fuzz-XXXXXX").string();
  // mkdtemp writes the name it chose over the X's in pattern, so chdir and private_folder below
  // get the real folder.
  if (::mkdtemp(pattern.data()) == nullptr || ::chdir(pattern.c_str()) != 0) {
    std::perror("brevantis fuzz: private working folder");
    std::abort();
  }
  private_folder = pattern;
  std::atexit(remove_private_folder);
}

void reset_folder(const std::map<std::string, std::string>& files) {
  for (const auto& entry : fs::directory_iterator(fs::current_path())) fs::remove_all(entry.path());
  for (const auto& [name, bytes] : files) {
    std::ofstream out(name, std::ios::binary);
    out << bytes;
  }
}

std::string project_file(const std::string& relative) {
  std::ifstream in(fs::path(BREVANTIS_SOURCE_DIR) / relative, std::ios::binary);
  if (!in) finding("cannot read " + relative);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

DateTimeValues fixed_clock() { return {2024, 3, 7, 60, 9, 5, 7, 250}; }

BoundedOutput::int_type BoundedOutput::overflow(int_type c) {
  // An eof argument carries no character to store; not_eof turns it into a value that means
  // success.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char ch = traits_type::to_char_type(c);
  xsputn(&ch, 1);
  return c;
}

std::streamsize BoundedOutput::xsputn(const char* s, std::streamsize n) {
  // Checked before appending, so a write that does not fit leaves no part behind: with a budget of
  // 10 and 8 held, 2 more pass, while 3 throw and the text stays at 8.
  if (text_.size() + static_cast<std::size_t>(n) > budget_) {
    spent_ = true;
    throw OutputBudgetSpent();
  }
  text_.append(s, static_cast<std::size_t>(n));
  return n;
}

RunResult run_whole_program(const std::string& console_input, std::size_t output_budget) {
  std::istringstream in(console_input);
  BoundedOutput console(output_budget);
  std::ostream out(&console);
  // The stream hands on what its buffer throws, so a spent budget ends the run.
  out.exceptions(std::ios::badbit);
  std::ostringstream err;
  RunResult run;
  try {
    run.status = run_program(in, out, err, fixed_clock);
  } catch (const OutputBudgetSpent&) {
  }
  // When the exception ended the run, status is still -1; check_run returns on budget_spent before
  // it looks at it.
  run.budget_spent = console.spent();
  run.out = console.text();
  run.err = err.str();
  return run;
}

void check_run(const RunResult& run) {
  if (run.budget_spent) return;
  if (run.status != 0 && run.status != 2) finding("exit status " + std::to_string(run.status));
  // (A carriage return alone can be the user's own, echoed in a file name.)
  for (std::size_t i = 0; i < run.out.size(); ++i) {
    if (run.out[i] == '\n' && (i == 0 || run.out[i - 1] != '\r')) finding("a console line ends without CR LF");
  }
  if (run.status == 2) {
    const std::size_t first = run.err.find('\n');
    // The second line end must be the last character: in "a\nRuntime error: b\n" first is 1, the
    // prefix is compared from 2, and nothing follows the final line end.
    const bool two_lines = first != std::string::npos && run.err.size() > first + 1 &&
                           run.err.find('\n', first + 1) == run.err.size() - 1;
    if (!two_lines || run.err.compare(first + 1, 15, "Runtime error: ") != 0) {
      finding("status 2 without its two-line fault report: " + run.err);
    }
  } else if (!run.err.empty()) {
    finding("status 0 with text on standard error: " + run.err);
  }
}

void finding(const std::string& what) {
  std::cerr << "FINDING: " << what << std::endl;
  std::abort();
}

}  // namespace brevantis::fuzzing
