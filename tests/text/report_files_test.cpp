#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "temp_dir.hpp"
#include "text/channels.hpp"
#include "text/fatal_fault.hpp"
#include "text/file_identity.hpp"
#include "text/fault_of.hpp"

namespace brevantis {
namespace {

using testing::file_contents;
using testing::fault_of;
using testing::TempDir;
using testing::write_file_contents;

class ReportFiles : public ::testing::Test {
 protected:
  std::istringstream in_{""};
  std::ostringstream out_;
  Channels channels_{in_, out_};
  TempDir dir_;
};

TEST_F(ReportFiles, RecordsEndWithCrLfAndReplaceTheOldContents) {
  std::string name = dir_.file("dim.txt");
  write_file_contents(name, "an older report\nwith two lines\n");
  channels_.open_report(1, name + "    ");  // trailing blanks of the name do not count
  channels_.write_file(1, "(6X,'one',/,'two')");
  // The record is in the file before the run ends.
  EXPECT_EQ(file_contents(name), "      one\r\ntwo\r\n");
  channels_.write_both(1, true, "('both',I3)", {int32_t{12}});
  EXPECT_EQ(out_.str(), "both 12\r\n");
  channels_.close_all();
  EXPECT_EQ(file_contents(name), "      one\r\ntwo\r\nboth 12\r\n");
}

TEST_F(ReportFiles, AnOpenedFileKeepsItsOldContentsUntilTheFirstRecord) {
  std::string name = dir_.file("kept.txt");
  write_file_contents(name, "old\n");
  channels_.open_report(2, name);
  channels_.close_all();
  EXPECT_EQ(file_contents(name), "old\n");
}

TEST_F(ReportFiles, AMissingFileIsCreated) {
  std::string name = dir_.file("new.txt");
  channels_.open_report(2, name);
  EXPECT_EQ(::access(name.c_str(), F_OK), 0);
  channels_.write_file(2, "('x')");
  EXPECT_EQ(file_contents(name), "x\r\n");
}

TEST_F(ReportFiles, TheSameNameContinuesAnotherNameClosesTheFirst) {
  std::string first = dir_.file("first.txt");
  std::string second = dir_.file("second.txt");
  channels_.open_report(1, first);
  channels_.write_file(1, "('a')");
  channels_.open_report(1, first);
  channels_.write_file(1, "('b')");
  channels_.open_report(1, second);
  channels_.write_file(1, "('c')");
  EXPECT_EQ(file_contents(first), "a\r\nb\r\n");
  EXPECT_EQ(file_contents(second), "c\r\n");
  // Coming back to the first name later starts it afresh.
  channels_.open_report(1, first);
  channels_.write_file(1, "('d')");
  channels_.close_all();
  EXPECT_EQ(file_contents(first), "d\r\n");
  EXPECT_EQ(file_contents(second), "c\r\n");
}

TEST_F(ReportFiles, BothUnitsOnOneNameShareTheFile) {
  std::string shared = dir_.file("shared.txt");
  std::string other = dir_.file("other.txt");
  channels_.open_report(1, shared);
  channels_.write_file(1, "('1a')");
  channels_.open_report(2, shared);
  channels_.write_file(2, "('2a')");
  channels_.write_file(1, "('1b')");
  // Unit 1 moves away; unit 2 goes on in the shared file.
  channels_.open_report(1, other);
  channels_.write_file(2, "('2b')");
  channels_.write_file(1, "('1c')");
  channels_.close_all();
  EXPECT_EQ(file_contents(shared), "1a\r\n2a\r\n1b\r\n2b\r\n");
  EXPECT_EQ(file_contents(other), "1c\r\n");
}

TEST_F(ReportFiles, AnotherNameForTheOtherUnitsFileSharesIt) {
  // "dir/./x.txt" is "dir/x.txt": a second connection to it would cut off
  // the report that unit 1 has stored there.
  std::string name = dir_.file("x.txt");
  std::string alias = dir_.file("./x.txt");
  channels_.open_report(1, name);
  channels_.write_file(1, "('1a')");
  channels_.open_report(2, alias);
  channels_.write_file(2, "('2a')");
  channels_.write_file(1, "('1b')");
  channels_.close_all();
  EXPECT_EQ(file_contents(name), "1a\r\n2a\r\n1b\r\n");
}

TEST_F(ReportFiles, AFailedWriteIsAFaultAtOnce) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
  channels_.open_report(1, "/dev/full");
  FatalFault fault = fault_of([&] { channels_.write_file(1, "('x')"); });
  EXPECT_EQ(fault.where, "At report (unit = 1, file = '/dev/full')");
  EXPECT_STREQ(fault.what(), std::strerror(ENOSPC));
}

TEST_F(ReportFiles, ADirectoryCannotBeAReport) {
  std::string name = dir_.file("reports");
  ASSERT_EQ(::mkdir(name.c_str(), 0755), 0);
  FatalFault fault = fault_of([&] { channels_.open_report(2, name + "  "); });
  EXPECT_EQ(fault.where, "At tcinput (unit = 2, file = '" + name + "')");
  EXPECT_EQ(std::string(fault.what()), "'" + name + "' is a directory");
}

TEST_F(ReportFiles, AFileInAMissingDirectoryGivesTheSystemText) {
  std::string name = dir_.file("missing/x.txt");
  FatalFault fault = fault_of([&] { channels_.open_report(1, name); });
  EXPECT_STREQ(fault.what(), std::strerror(ENOENT));
}

TEST_F(ReportFiles, AFileWithoutWritePermission) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind this user";
  std::string name = dir_.file("locked.txt");
  write_file_contents(name, "");
  ASSERT_EQ(::chmod(name.c_str(), 0444), 0);
  FatalFault fault = fault_of([&] { channels_.open_report(1, name); });
  EXPECT_EQ(std::string(fault.what()), "Permission denied trying to open file '" + name + "'");
}

TEST_F(ReportFiles, AUnitThatIsNotOpenIsAProgrammingError) {
  EXPECT_THROW(channels_.write_file(1, "('x')"), std::logic_error);
  EXPECT_THROW(channels_.open_report(3, dir_.file("x")), std::logic_error);
}

TEST_F(ReportFiles, AFileReadInTheRunIsKnownByAnyName) {
  const std::string read = dir_.file("read.def");
  write_file_contents(read, "defaults\n");
  write_file_contents(dir_.file("other.txt"), "other\n");
  ASSERT_EQ(::symlink("read.def", dir_.file("link.def").c_str()), 0);
  ASSERT_EQ(::link(read.c_str(), dir_.file("hard.def").c_str()), 0);
  channels_.note_input_file(std::nullopt);  // a missing file that read as empty
  channels_.note_input_file(identity_of_name(read));
  const struct {
    std::string name;
    bool known;
  } cases[] = {
      {read, true},
      {read + "      ", true},  // trailing blanks do not count
      {dir_.file("./read.def"), true},
      {dir_.file("link.def"), true},
      {dir_.file("hard.def"), true},
      {dir_.file("other.txt"), false},
      {dir_.file("missing.txt"), false},
  };
  for (const auto& c : cases) EXPECT_EQ(channels_.is_input_file(c.name), c.known) << c.name;
}

}  // namespace
}  // namespace brevantis
