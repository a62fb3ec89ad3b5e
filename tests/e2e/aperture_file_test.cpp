// The user's aperture dimension file, read by the analysis of circuit
// elements: every fault ends the run with its message (exit status 0), a file
// holding N complete apertures and no frequency ends it with the end-of-file
// fault (exit status 2), and good files are read in free form.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "support/program_run.hpp"

using namespace brevantis::testing;

namespace {

// Analysis of circuit elements from the file "holes.dat" in WR-90 with a
// 0.05 inch wall, one row, Fo 10 GHz, no storage, then EXIT.
const std::string kConsole = "1\n1\n2\nholes.dat\n0.9\n0.4\n0.05\n1\n\n0\n4\n";
const std::string kAttempt = "\r\n\r\n      Attempting to read User Data File: holes.dat           .....";

std::string hole_message(int hole) {
  const std::string n = hole < 10 ? " " + std::to_string(hole) : std::to_string(hole);
  return "\r\n\r\n      ERROR detected in User-defined data filename: holes.dat            for\r\n"
         "            Aperture Dimensions at Hole # " + n + ".\r\n\r\n"
         "      Correct data entry in filename: holes.dat            and re-run Brevantis.\r\n";
}

const std::string kEndOfFileMessage =
    "\r\n\r\n      ERROR detected: End-of-File reached in User-file: holes.dat           \r\n"
    "                       before reading data. Re-check data entries in file.\r\n";

std::string count_message(const std::string& n11) {
  return "\r\n\r\n      ERROR detected in User-defined data filename: holes.dat           \r\n"
         "            Number of Apertures (N =" + n11 + ") must be from 1 to 50.\r\n\r\n"
         "      Correct data entry in filename: holes.dat            and re-run Brevantis.\r\n";
}

// What follows the "Attempting" line.
std::string after_attempt(const ProgramRun& run) {
  const auto at = run.out.find(kAttempt);
  return at == std::string::npos ? "(no attempt line)" : run.out.substr(at + kAttempt.size());
}

struct FileCase {
  const char* name;
  std::optional<std::string> file;  // nothing: no such file
  std::string tail;                 // what follows the attempt line, whole
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class FaultyApertureFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(FaultyApertureFile, EndsTheRunWithItsMessage) {
  const FileCase& c = GetParam();
  const auto work = fresh_folder(std::string("holes-") + c.name);
  write_bytes(work / "BrevantisDEMO.DEF", delivered_defaults());
  if (c.file) write_bytes(work / "holes.dat", *c.file);
  const ProgramRun run = run_program_in(work, kConsole);
  EXPECT_EQ(after_attempt(run), c.tail);
  EXPECT_EQ(run.exit_status, 0);
  // The file is read, never written: a missing one is not created.
  EXPECT_EQ(std::filesystem::exists(work / "holes.dat"), c.file.has_value());
  if (c.file) {
    EXPECT_EQ(read_bytes(work / "holes.dat"), *c.file);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultyApertureFile,
    ::testing::Values(
        FileCase{"missing", std::nullopt, kEndOfFileMessage},
        FileCase{"empty", "", kEndOfFileMessage},
        FileCase{"bad_count", "title\nthree\n", kEndOfFileMessage},
        FileCase{"title_only", "title\n", hole_message(1)},
        FileCase{"two_of_three_no_frequency", "t\n3\n.1 .2 .3\n.1 .2 .3\n", hole_message(3)},
        FileCase{"negative_edge_of_hole_2", "t\n3\n.1 .2 .3\n.1 -.2 .3\n.1 .2 .3\n10\n", hole_message(2)},
        FileCase{"zero_last_spacing", "t\n2\n.1 .2 .3\n.1 .2 0\n10\n", hole_message(2)},
        FileCase{"letters_in_hole_1", "t\n2\n.1 abc .3\n.1 .2 .3\n10\n", hole_message(1)},
        FileCase{"two_commas", "t\n2\n.1,,.2,.3\n.1 .2 .3\n10\n", hole_message(1)},
        FileCase{"not_a_number_diameter", "t\n1\nnan .2 .3\n10\n", hole_message(1)},
        FileCase{"infinite_spacing", "t\n1\n.1 .2 inf\n10\n", hole_message(1)},
        FileCase{"bad_frequency", "t\n2\n.1 .2 .3\n.1 .2 .3\nten\n", hole_message(3)},
        FileCase{"count_zero", "t\n0\n10\n", count_message("          0")},
        FileCase{"count_51", "t\n51\n", count_message("         51")},
        FileCase{"count_not_a_number", "t\nnan\n", count_message("-2147483648")},
        FileCase{"zero_diameter_of_hole_1", "t\n1\n0 .2 .3\n10\n", hole_message(1)},
        FileCase{"negative_spacing_of_hole_2", "t\n3\n.1 .2 .3\n.1 .2 -.3\n.1 .2 .3\n10\n", hole_message(2)},
        FileCase{"file_ends_within_hole_2", "t\n2\n.1 .2 .3\n.1 .2\n", hole_message(2)},
        FileCase{"count_without_holes", "t\n2\n", hole_message(1)},
        FileCase{"count_negative", "t\n-3\n.1 .2 .3\n10\n", count_message("         -3")},
        FileCase{"count_rounds_to_51", "t\n50.5\n", count_message("         51")},
        FileCase{"frequency_exponent_without_digits", "t\n1\n.1 .2 .3\n1.e\n", hole_message(2)},
        // Only blanks and commas separate the numbers of a record.
        FileCase{"semicolon_is_not_a_separator", "t\n2\n.1;.2;.3\n.1 .2 .3\n10\n", hole_message(1)},
        FileCase{"repeat_count_is_not_a_number", "t\n1\n3*.1\n10\n", hole_message(1)},
        // A record is read in its first 65536 columns; numbers not complete
        // within them are a fault, never a number cut short.
        FileCase{"number_reaching_the_last_column_read", "t\n1\n" + std::string(65533, ' ') + ".25 .2 .3\n10\n",
                 hole_message(1)},
        FileCase{"third_number_past_the_columns_read", "t\n1\n.25 .2" + std::string(70000, ' ') + ".3\n10\n",
                 hole_message(1)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ApertureFile, CompleteAperturesWithoutFrequencyEndTheRun) {
  const auto work = fresh_folder("holes-no-frequency");
  write_bytes(work / "BrevantisDEMO.DEF", delivered_defaults());
  write_bytes(work / "holes.dat", "t\n3\n.1 .2 .3\n.1 .2 .3\n.1 .2 .3\n");
  const ProgramRun run = run_program_in(work, kConsole);
  EXPECT_EQ(after_attempt(run), "");  // the attempt line stays open
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_NE(run.err.find("End of file"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("holes.dat"), std::string::npos) << run.err;
}

TEST(ApertureFile, FreeFormRecordsSpreadOverLines) {
  const auto work = fresh_folder("holes-free-form");
  write_bytes(work / "BrevantisDEMO.DEF", delivered_defaults());
  // Aperture 1 spread over two records, separated by a comma; aperture 2 with
  // a comment after its third number; CR LF line ends.
  write_bytes(work / "holes.dat",
              "title\r\n2            apertures\r\n0.25,0.4\r\n0.45\r\n0.2 0.3 0.5 this is not read\r\n10.5\r\n");
  const ProgramRun run = run_program_in(work, kConsole);
  EXPECT_EQ(run.exit_status, 0);
  const std::string tail = after_attempt(run);
  const std::string head =
      "Completed.\r\n\r\n         Please enter the following Design Data:\r\n"
      "              -Number of Coupling Elements  (N)   =  2\r\n";
  EXPECT_EQ(tail.substr(0, head.size()), head);
  // Diameter, spacing (the last one replaced by 0) and edge distance of each row.
  EXPECT_NE(tail.find("   0.2500    0.4500  0.4000"), std::string::npos) << tail;
  EXPECT_NE(tail.find("   0.2000    0.0000  0.3000"), std::string::npos) << tail;
}

}  // namespace
