// The defaults file, record by record: every faulty entry ends the run with
// its message naming the entry (cut to 11 characters) and exit status 0;
// accepted edge values let the run go on to the banner.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "e2e/program_run.hpp"

using namespace brevantis::testing;

namespace {

std::vector<std::string> delivered_records() {
  std::vector<std::string> records;
  std::istringstream in(delivered_defaults());
  for (std::string line; std::getline(in, line);) records.push_back(line);
  return records;
}

std::string joined(const std::vector<std::string>& records, const std::string& end = "\n") {
  std::string s;
  for (const auto& r : records) s += r + end;
  return s;
}

std::string fix_entry(const std::string& label11) {
  return "\r\n\r\n\r\n      ERROR detected in default value data file: Brevantis.DEF for\r\n"
         "            Waveguide Topwall Coupler. Fix data entry in Brevantis.DEF\r\n"
         "            for Variable: " + label11 + "\r\n";
}

std::string end_of_file(const std::string& label11) {
  return "\r\n\r\n\r\n      ERROR detected in default value data file: Brevantis.DEF for\r\n"
         "            Waveguide Topwall Coupler. End-of-File reached when\r\n"
         "            reading entry for Variable: " + label11 + "\r\n";
}

// The start of the banner: the defaults were accepted.
const std::string kBannerStart =
    "\r\n\r\n\r\n              Copyright (c) Brevantis Microwave Software. All rights reserved.\r\n";

struct RecordCase {
  const char* name;
  int record;           // 1-based record replaced
  const char* text;     // its new text
  const char* label11;  // the entry named by the message; "" when accepted
};

class DefaultsRecord : public ::testing::TestWithParam<RecordCase> {};

TEST_P(DefaultsRecord, IsAcceptedOrNamed) {
  const RecordCase& c = GetParam();
  auto records = delivered_records();
  ASSERT_EQ(records.size(), 21u);
  records[static_cast<std::size_t>(c.record - 1)] = c.text;
  const auto work = fresh_folder(std::string("defaults-") + c.name);
  write_bytes(work / "BrevantisDEMO.DEF", joined(records));

  const ProgramRun run = run_program_in(work, "");
  if (std::string(c.label11).empty()) {
    EXPECT_EQ(run.out.substr(0, kBannerStart.size()), kBannerStart);
    EXPECT_EQ(run.exit_status, 2);  // the console input ends at the first question
  } else {
    EXPECT_EQ(run.out, fix_entry(c.label11));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exit_status, 0);
  }
}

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
        RecordCase{"holes_name_long", 21, "AVeryLongFileNameIndeed.DAT", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DefaultsFile, EndOfFileNamesTheMissingEntry) {
  auto records = delivered_records();
  struct Case {
    std::size_t kept;
    const char* label11;
  };
  const Case cases[] = {{0, "1st line.  "}, {1, "\"COUP\".    "}, {6, "\"A\".       "}, {20, "\"HolesDEMO."}};
  for (const Case& c : cases) {
    const auto work = fresh_folder("defaults-short");
    write_bytes(work / "BrevantisDEMO.DEF",
                joined(std::vector<std::string>(records.begin(), records.begin() + static_cast<long>(c.kept))));
    const ProgramRun run = run_program_in(work, "");
    EXPECT_EQ(run.out, end_of_file(c.label11)) << c.kept << " records";
    EXPECT_EQ(run.exit_status, 0);
  }
}

TEST(DefaultsFile, TheCutOffItselfIsBelowTheBand) {
  // A = 0.5 makes the cut-off exactly the speed of light in inches per ns.
  auto records = delivered_records();
  records[6] = "0.5";
  records[7] = "11.802855";
  const auto work = fresh_folder("defaults-cutoff");
  write_bytes(work / "BrevantisDEMO.DEF", joined(records));
  EXPECT_EQ(run_program_in(work, "").out, fix_entry("\"Flow\".    "));
}

TEST(DefaultsFile, ReadsLikeAnLfFileWhenWrittenWithCrLf) {
  const auto work = fresh_folder("defaults-crlf");
  write_bytes(work / "BrevantisDEMO.DEF", joined(delivered_records(), "\r\n"));
  const ProgramRun crlf = run_program_in(work, "2\n\n\n\n\n\n\n\n\n3\n");
  write_bytes(work / "BrevantisDEMO.DEF", joined(delivered_records()));
  const ProgramRun lf = run_program_in(work, "2\n\n\n\n\n\n\n\n\n3\n");
  EXPECT_EQ(crlf.exit_status, 0);
  EXPECT_EQ(crlf.out, lf.out);
}

TEST(DefaultsFile, MissingEndsTheRunBeforeAnythingIsWritten) {
  const auto work = fresh_folder("defaults-missing");
  const ProgramRun run = run_program_in(work, "2\n");
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("File 'BrevantisDEMO.DEF' does not exist"), std::string::npos) << run.err;
}

}  // namespace
