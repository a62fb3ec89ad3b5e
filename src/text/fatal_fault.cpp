/*
 * Builds the texts of a fatal fault: its two report lines, and an open-failure message chosen by
 * errno.
 */
#include "text/fatal_fault.hpp"

#include <cerrno>
#include <cstring>

namespace brevantis {

std::string describe_fault(const FatalFault& fault) {
  return fault.where + "\n" + kFaultPrefix + fault.what() + "\n";
}

std::string open_failure_message(int error_number, const std::string& name, bool must_exist) {
  // For an empty or all-blank name, npos + 1 wraps to 0, so shown is empty.
  std::string shown = name.substr(0, name.find_last_not_of(' ') + 1);
  if (must_exist && error_number == ENOENT) return "File '" + shown + "' does not exist";
  if (error_number == EACCES) return "Permission denied trying to open file '" + shown + "'";
  if (error_number == EISDIR) return "'" + shown + "' is a directory";
  return std::strerror(error_number);
}

}  // namespace brevantis
