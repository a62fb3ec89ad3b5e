// The defaults file, record by record: every faulty entry ends the run with
// its message naming the entry (cut to 11 characters) and exit status 0;
// accepted edge values let the run go on to the banner.

#include <gtest/gtest.h>

#include <sstream>
#include <ostream>
#include <string>
#include <vector>

#include "support/program_run.hpp"

using namespace brevantis::testing;

namespace {

// Runs the program on altered copies of the delivered defaults and compares its output, and mostly
// its exit status, with what is expected. The delivered text is split into records; a test then
// replaces some, cuts the list short or changes the line ends, and joined() turns the result back
// into file text for a fresh folder. A fault in the contents is reported on standard output with
// exit status 0, while a file that does not exist gives exit status 2 and leaves standard output
// empty. The expected messages are built by fix_entry() and end_of_file() and compared whole,
// blanks included.
std::vector<std::string> delivered_records() {
  std::vector<std::string> records;
  std::istringstream in(delivered_defaults());
  for (std::string line; std::getline(in, line);) records.push_back(line);
  return records;
}

// The line end follows the last record too, so the file ends in a complete line. An empty list
// gives an empty string, which is how the end-of-file test gets its file without records.
std::string joined(const std::vector<std::string>& records, const std::string& end = "\n") {
  std::string s;
  for (const auto& r : records) s += r + end;
  return s;
}

// The label goes in as it stands, so the caller pads or cuts it to 11 characters: "N". is 4
// characters and takes 7 blanks. A label of another width fails the exact comparison even when the
// right entry is named.
std::string fix_entry(const std::string& label11) {
  return "\r\n\r\n\r\n      ERROR detected in default value data file: Brevantis.DEF for\r\n"
         "            Waveguide Topwall Coupler. Fix data entry in Brevantis.DEF\r\n"
         "            for Variable: " + label11 + "\r\n";
}

// Differs from fix_entry() in its wording only: here the entry has no record at all, there the
// record is present but its value is refused. The same 11-character rule holds for the label.
std::string end_of_file(const std::string& label11) {
  return "\r\n\r\n\r\n      ERROR detected in default value data file: Brevantis.DEF for\r\n"
         "            Waveguide Topwall Coupler. End-of-File reached when\r\n"
         "            reading entry for Variable: " + label11 + "\r\n";
}

// The start of the banner: the defaults were accepted.
const std::string kBannerStart =
    "\r\n\r\n\r\n              Copyright (c) Brevantis Microwave Software. All rights reserved.\r\n";

// One changed record and its outcome. The name becomes part of both the folder name and the test
// name, so it has to be unique and made of letters, digits and underscores.
struct RecordCase {
  const char* name;
  int record;           // 1-based record replaced
  const char* text;     // its new text
  const char* label11;  // the entry named by the message; "" when accepted
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in place of
// the bytes of the struct.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class DefaultsRecord : public ::testing::TestWithParam<RecordCase> {};

// Just one record differs from the delivered file, so an entry named by the message can be traced
// to that change. Cases that compare two entries, such as Fhigh against Flow, therefore also
// depend on the delivered value of the other one.
TEST_P(DefaultsRecord, IsAcceptedOrNamed) {
  const RecordCase& c = GetParam();
  auto records = delivered_records();
  // Guards the indexing below: record 21 becomes index 20, which exists only if the delivered file
  // has all its records. ASSERT stops the case here, where EXPECT would go on to write out of
  // bounds.
  ASSERT_EQ(records.size(), 21u);
  records[static_cast<std::size_t>(c.record - 1)] = c.text;
  const auto work = fresh_folder(std::string("defaults-") + c.name);
  write_bytes(work / "BrevantisDEMO.DEF", joined(records));

  const ProgramRun run = run_program_in(work, "");
  // The comparison goes through std::string because == on two char pointers would compare
  // addresses, not text.
  if (std::string(c.label11).empty()) {
    // Only the start is compared, since the program goes on to print its first question after the
    // banner.
    EXPECT_EQ(run.out.substr(0, kBannerStart.size()), kBannerStart);
    EXPECT_EQ(run.exit_status, 2);  // the console input ends at the first question
  } else {
    // The whole output is compared, so a banner or prompt printed before the fault would fail the
    // case.
    EXPECT_EQ(run.out, fix_entry(c.label11));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exit_status, 0);
  }
}

// The cases sit on both sides of each limit. Counts are rounded to the nearest whole number before
// the range test: PAIRS 2.4 becomes 2 and passes, 2.5 becomes 3 and is refused; HOLES 1.5 becomes
// 2 and passes, 1.4 becomes 1 and is refused. Fhigh must lie above Flow, whereas Fstop may equal
// Fstart. The 20 blanks before "comment" fill the name field, so the text after them does not
// count as a name.
INSTANTIATE_TEST_SUITE_P(
    Entries, DefaultsRecord,
    ::testing::Values(
        RecordCase{"coupling_negative", 2, "-20", ""},
        RecordCase{"coupling_zero", 2, "0", "\"COUP\".    "},
        RecordCase{"coupling_letters", 2, "twenty", "\"COUP\".    "},
        RecordCase{"n_rounds_to_zero", 3, "0.4", "\"N\".       "},
        RecordCase{"n_rounds_to_one", 3, "0.5", ""},
        RecordCase{"holes_34", 4, "34", ""},
        RecordCase{"holes_35", 4, "35", "\"HOLES\".   "},
        RecordCase{"holes_1", 4, "1", "\"HOLES\".   "},
        RecordCase{"arrays_50", 5, "50", ""},
        RecordCase{"arrays_51", 5, "51", "\"ARRAYS\".  "},
        RecordCase{"pairs_2_4", 6, "2.4", ""},
        RecordCase{"pairs_2_5", 6, "2.5", "\"PAIRS\".   "},
        RecordCase{"pairs_0_5", 6, "0.5", ""},
        RecordCase{"pairs_0_4", 6, "0.4", "\"PAIRS\".   "},
        RecordCase{"width_zero", 7, "0", "\"A\".       "},
        // With A = 0.9 the cut-off is 6.557 GHz; Flow may not be at or below it.
        RecordCase{"flow_below_cutoff", 8, "6.5", "\"Flow\".    "},
        RecordCase{"fo_zero", 9, "0.", "\"Fo\".      "},
        RecordCase{"fhigh_equal_flow", 10, "8.2", "\"Fhigh\".   "},
        RecordCase{"height_negative", 11, "-0.4", "\"B\".       "},
        RecordCase{"wall_zero", 12, "0", ""},
        RecordCase{"wall_negative", 12, "-0.01", "\"T\".       "},
        RecordCase{"edge_zero", 13, "0", "\"X\".       "},
        RecordCase{"fstart_below_cutoff", 14, "6", "\"Fstart\".  "},
        RecordCase{"fstop_equal_fstart", 15, "8.2", ""},
        RecordCase{"fstop_below_fstart", 15, "8.1", "\"Fstop\".   "},
        RecordCase{"fstep_zero", 16, "", "\"Fstep\".   "},
        RecordCase{"res_zero", 17, "0", ""},
        RecordCase{"res_negative", 17, "-1", "\"RES\".     "},
        RecordCase{"sr_zero", 18, "0", ""},
        RecordCase{"sr_bad", 18, "1.2.3", "\"SR\".      "},
        RecordCase{"report_name_blank", 19, "                    comment", "\"FN.DAT\".  "},
        RecordCase{"frequency_name_blank", 20, "", "\"FN.FRE\".  "},
        RecordCase{"holes_name_blank", 21, "   ", "\"HolesDEMO."},
        RecordCase{"holes_name_long", 21, "AVeryLongFileNameIndeed.DAT", ""},
        // Every record faulty in each way it can be (letters, empty, zero,
        // negative, out of range), and values that only look wrong.
        RecordCase{"title_empty", 1, "", ""},
        RecordCase{"coupling_empty", 2, "", "\"COUP\".    "},
        RecordCase{"coupling_comma_ends_the_field", 2, "1,5", ""},
        RecordCase{"coupling_not_a_number", 2, "nan", ""},
        RecordCase{"coupling_minus_infinity", 2, "-inf", ""},
        RecordCase{"n_negative", 3, "-3", "\"N\".       "},
        RecordCase{"n_letters", 3, "seven", "\"N\".       "},
        RecordCase{"n_above_50", 3, "60", ""},  // held against 50 only when asked
        RecordCase{"holes_1_5", 4, "1.5", ""},
        RecordCase{"holes_1_4", 4, "1.4", "\"HOLES\".   "},
        RecordCase{"holes_letters", 4, "five", "\"HOLES\".   "},
        RecordCase{"arrays_1", 5, "1", "\"ARRAYS\".  "},
        RecordCase{"arrays_1_5", 5, "1.5", ""},
        RecordCase{"arrays_empty", 5, "", "\"ARRAYS\".  "},
        RecordCase{"pairs_letters", 6, "one", "\"PAIRS\".   "},
        RecordCase{"pairs_negative", 6, "-1", "\"PAIRS\".   "},
        RecordCase{"width_negative", 7, "-0.9", "\"A\".       "},
        RecordCase{"width_letters", 7, "0.9in", "\"A\".       "},
        // Not-a-number passes the width test but no lowest frequency is above
        // its cut-off.
        RecordCase{"width_not_a_number", 7, "NaN", "\"Flow\".    "},
        RecordCase{"flow_zero", 8, "0", "\"Flow\".    "},
        RecordCase{"flow_negative", 8, "-8.2", "\"Flow\".    "},
        RecordCase{"flow_letters", 8, "X-band", "\"Flow\".    "},
        RecordCase{"fo_negative", 9, "-10", "\"Fo\".      "},
        RecordCase{"fo_below_cutoff", 9, "5", ""},  // only its sign is tested
        RecordCase{"fhigh_below_flow", 10, "8.1", "\"Fhigh\".   "},
        RecordCase{"fhigh_zero", 10, "0", "\"Fhigh\".   "},
        RecordCase{"fhigh_letters", 10, "high", "\"Fhigh\".   "},
        RecordCase{"height_zero", 11, "0", "\"B\".       "},
        RecordCase{"height_above_width", 11, "1.0", ""},  // tested against A only when asked
        RecordCase{"height_inch_mark", 11, "0.4\"", "\"B\".       "},
        RecordCase{"wall_letters", 12, "thin", "\"T\".       "},
        RecordCase{"wall_above_width", 12, "1", ""},
        RecordCase{"edge_negative", 13, "-0.2", "\"X\".       "},
        RecordCase{"edge_letters", 13, "x", "\"X\".       "},
        RecordCase{"edge_above_half_width", 13, "0.5", ""},
        RecordCase{"fstart_zero", 14, "0", "\"Fstart\".  "},
        RecordCase{"fstart_negative", 14, "-9", "\"Fstart\".  "},
        RecordCase{"fstart_unit_in_field", 14, "8.2 GHz", "\"Fstart\".  "},
        RecordCase{"fstop_zero", 15, "0", "\"Fstop\".   "},
        RecordCase{"fstop_letters", 15, "stop", "\"Fstop\".   "},
        RecordCase{"fstep_negative", 16, "-0.1", "\"Fstep\".   "},
        RecordCase{"fstep_exponent_without_digits", 16, "1.e", "\"Fstep\".   "},
        RecordCase{"res_letters", 17, "copper", "\"RES\".     "},
        RecordCase{"sr_negative", 18, "-5", "\"SR\".      "},
        RecordCase{"report_name_long", 19, "AReportNameLongerThanTwenty.txt", ""},
        RecordCase{"frequency_name_blanks", 20, "                    ", "\"FN.FRE\".  "},
        RecordCase{"frequency_name_set", 20, "fa.txt", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DefaultsFile, EndOfFileNamesTheMissingEntry) {
  auto records = delivered_records();
  // With kept records in the file, the first one not found is number kept + 1: kept = 1 leaves
  // only the title, and "COUP" is named.
  struct Case {
    std::size_t kept;
    const char* label11;
  };
  // The file cut after each record in turn: the message names the next entry.
  const Case cases[] = {{0, "1st line.  "},  {1, "\"COUP\".    "},  {2, "\"N\".       "},  {3, "\"HOLES\".   "},
                        {4, "\"ARRAYS\".  "},  {5, "\"PAIRS\".   "},  {6, "\"A\".       "},  {7, "\"Flow\".    "},
                        {8, "\"Fo\".      "},  {9, "\"Fhigh\".   "},  {10, "\"B\".       "}, {11, "\"T\".       "},
                        {12, "\"X\".       "}, {13, "\"Fstart\".  "}, {14, "\"Fstop\".   "}, {15, "\"Fstep\".   "},
                        {16, "\"RES\".     "}, {17, "\"SR\".      "}, {18, "\"FN.DAT\".  "}, {19, "\"FN.FRE\".  "},
                        {20, "\"HolesDEMO."}};
  for (const Case& c : cases) {
    const auto work = fresh_folder("defaults-short");
    // The cast matches the signed offset that iterators take. The largest kept is 20, so the list
    // must hold at least that many records; kept = 0 writes an existing but empty file, which is
    // reported as a missing first line.
    write_bytes(work / "BrevantisDEMO.DEF",
                joined(std::vector<std::string>(records.begin(), records.begin() + static_cast<long>(c.kept))));
    const ProgramRun run = run_program_in(work, "");
    // The folder name is the same in each turn, so the count is added to tell which cut failed.
    // EXPECT lets the remaining cuts run.
    EXPECT_EQ(run.out, end_of_file(c.label11)) << c.kept << " records";
    EXPECT_EQ(run.exit_status, 0);
  }
}

// Holds the limit at equality: Flow must be strictly above the cut-off, which is the speed of
// light divided by twice A. With A = 0.5 the divisor is 1, so the limit is 11.802855 itself and no
// rounding in a division can move it to either side.
TEST(DefaultsFile, TheCutOffItselfIsBelowTheBand) {
  // A = 0.5 makes the cut-off exactly the speed of light in inches per ns.
  auto records = delivered_records();
  // Index 6 is record 7, the width A, and index 7 is record 8, Flow. Both have to change together,
  // because the limit for Flow is derived from A.
  records[6] = "0.5";
  records[7] = "11.802855";
  const auto work = fresh_folder("defaults-cutoff");
  write_bytes(work / "BrevantisDEMO.DEF", joined(records));
  EXPECT_EQ(run_program_in(work, "").out, fix_entry("\"Flow\".    "));
}

TEST(DefaultsFile, ReadsLikeAnLfFileWhenWrittenWithCrLf) {
  const auto work = fresh_folder("defaults-crlf");
  write_bytes(work / "BrevantisDEMO.DEF", joined(delivered_records(), "\r\n"));
  // The script answers 2, then eight empty lines, then 3, which takes the run well past the
  // reading of the defaults. A carriage return left in a value or file name could then show up in
  // the output.
  const ProgramRun crlf = run_program_in(work, "2\n\n\n\n\n\n\n\n\n3\n");
  write_bytes(work / "BrevantisDEMO.DEF", joined(delivered_records()));
  const ProgramRun lf = run_program_in(work, "2\n\n\n\n\n\n\n\n\n3\n");
  // Without this check, two runs that failed in the same way would have equal output and pass.
  EXPECT_EQ(crlf.exit_status, 0);
  EXPECT_EQ(crlf.out, lf.out);
}

// No defaults file is written to the folder. Unlike an empty file, which gives a message on
// standard output and status 0, a missing one is reported on standard error with status 2. The
// empty standard output shows that the file is opened before the banner or any question is
// printed.
TEST(DefaultsFile, MissingEndsTheRunBeforeAnythingIsWritten) {
  const auto work = fresh_folder("defaults-missing");
  const ProgramRun run = run_program_in(work, "2\n");
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("File 'BrevantisDEMO.DEF' does not exist"), std::string::npos) << run.err;
}

}  // namespace
