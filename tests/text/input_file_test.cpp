#include "text/input_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "temp_dir.hpp"
#include "text/fatal_fault.hpp"
#include "text/fault_of.hpp"

namespace brevantis {
namespace {

using testing::TempDir;
using testing::fault_of;
using testing::write_file_contents;

TEST(InputFile, ReadsLinesWithEitherLineEnd) {
  TempDir dir;
  std::string name = dir.file("holes.dat");
  write_file_contents(name, "Title\r\n3\r\n0.25, 0.4\n0.45");
  InputFile file(3, name + "   ", InputFile::Missing::read_as_empty, "tcinput", kWholeLine);
  EXPECT_EQ(file.next_line(), "Title");
  EXPECT_EQ(file.next_line(), "3");
  EXPECT_EQ(file.next_line(), "0.25, 0.4");
  EXPECT_EQ(file.next_line(), "0.45");
  EXPECT_EQ(file.next_line(), std::nullopt);
  EXPECT_EQ(file.where("tcinput"), "At tcinput (unit = 3, file = '" + name + "')");
}

TEST(InputFile, AMissingDefaultsFileIsAFault) {
  TempDir dir;
  std::string name = dir.file("BrevantisDEMO.DEF");
  FatalFault fault = fault_of([&] { InputFile(4, name, InputFile::Missing::fault, "tcinput", kWholeLine); });
  EXPECT_EQ(fault.where, "At tcinput (unit = 4, file = '" + name + "')");
  EXPECT_EQ(std::string(fault.what()), "File '" + name + "' does not exist");
  EXPECT_NE(::access(name.c_str(), F_OK), 0) << "the defaults file is never created";
}

TEST(InputFile, AMissingDimensionFileReadsEmptyAndIsNotCreated) {
  TempDir dir;
  std::string name = dir.file("none.dat");
  InputFile file(3, name, InputFile::Missing::read_as_empty, "tcinput", kWholeLine);
  EXPECT_EQ(file.next_line(), std::nullopt);
  EXPECT_NE(::access(name.c_str(), F_OK), 0) << "reading never creates the file";
}

TEST(InputFile, ADimensionFileInAMissingFolderIsAFault) {
  TempDir dir;
  std::string name = dir.file("nowhere/none.dat");
  FatalFault fault = fault_of([&] { InputFile(3, name, InputFile::Missing::read_as_empty, "tcinput", kWholeLine); });
  EXPECT_EQ(fault.where, "At tcinput (unit = 3, file = '" + name + "')");
  EXPECT_NE(::access(dir.file("nowhere").c_str(), F_OK), 0);
}

TEST(InputFile, ADirectoryIsAFaultInBothModes) {
  TempDir dir;
  std::string name = dir.file("data");
  ASSERT_EQ(::mkdir(name.c_str(), 0755), 0);
  for (auto missing : {InputFile::Missing::fault, InputFile::Missing::read_as_empty}) {
    FatalFault fault = fault_of([&] { InputFile(3, name, missing, "tcinput", kWholeLine); });
    EXPECT_EQ(std::string(fault.what()), "'" + name + "' is a directory");
  }
}

TEST(InputFile, AnUnreadableFileIsAFault) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind this user";
  TempDir dir;
  std::string name = dir.file("secret.dat");
  write_file_contents(name, "x\n");
  ASSERT_EQ(::chmod(name.c_str(), 0), 0);
  FatalFault fault = fault_of([&] { InputFile(3, name, InputFile::Missing::read_as_empty, "tcinput", kWholeLine); });
  EXPECT_EQ(std::string(fault.what()), "Permission denied trying to open file '" + name + "'");
}

}  // namespace
}  // namespace brevantis
