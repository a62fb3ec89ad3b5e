#include "text/fatal_fault.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace brevantis {
namespace {

TEST(FatalFault, TwoLinesOnTheErrorStream) {
  FatalFault fault("At tcinput (unit = 5, file = 'stdin')", kEndOfFile);
  EXPECT_EQ(describe_fault(fault),
            "At tcinput (unit = 5, file = 'stdin')\nRuntime error: End of file\n");
  EXPECT_STREQ(fault.what(), "End of file");
}

TEST(FatalFault, OpenFailureMessages) {
  const struct {
    int error;
    const char* name;
    bool must_exist;
    std::string message;
  } cases[] = {
      {ENOENT, "BrevantisDEMO.DEF   ", true, "File 'BrevantisDEMO.DEF' does not exist"},
      {ENOENT, "sub/x.dat", false, std::strerror(ENOENT)},
      {EACCES, "locked.txt  ", false, "Permission denied trying to open file 'locked.txt'"},
      {EACCES, "locked.txt", true, "Permission denied trying to open file 'locked.txt'"},
      {EISDIR, "reports ", false, "'reports' is a directory"},
      {ENOSPC, "full.txt", false, std::strerror(ENOSPC)},
      {ENAMETOOLONG, "x", true, std::strerror(ENAMETOOLONG)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(open_failure_message(c.error, c.name, c.must_exist), c.message) << c.name;
  }
}

}  // namespace
}  // namespace brevantis
