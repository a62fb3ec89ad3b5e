#pragma once
// A fault that ends the run at once with exit status 2: an answer that is not
// a number, the end of the console input, an end of file that the reading
// does not expect, a file that cannot be opened or written. The top level
// closes the report files, writes the two lines on standard error and exits.

#include <stdexcept>
#include <string>
#include <utility>

namespace brevantis {

struct FatalFault : std::runtime_error {
  // where: the place and channel, e.g. "At tcinput (unit = 5, file = 'stdin')".
  FatalFault(std::string where, const std::string& message)
      : std::runtime_error(message), where(std::move(where)) {}
  std::string where;
};

// The two lines written on standard error for a fault, each ended by LF.
std::string describe_fault(const FatalFault& fault);

// The start of the second line; also of the one line for an exception that
// is not a fault of its own (running out of memory).
inline constexpr const char* kFaultPrefix = "Runtime error: ";

inline constexpr const char* kBadValue = "Bad value during floating point read";
inline constexpr const char* kEndOfFile = "End of file";

// The message for a failed open of `name` (trailing blanks removed), from errno.
std::string open_failure_message(int error_number, const std::string& name, bool must_exist);

}  // namespace brevantis
