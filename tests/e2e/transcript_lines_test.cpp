// What every session transcript must hold, whatever its road: every line of
// the console and of the report files ends with CR LF and only a prompt may
// be left open at the end; no line is folded or wider than the console; and a
// run that ends on its console input leaves the question it was asking as the
// last text on the console. The checks read the stored transcripts, which
// the session test ties byte for byte to the program.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/session_folders.hpp"
#include "support/program_run.hpp"
#include "support/test_paths.hpp"

namespace fs = std::filesystem;
using namespace brevantis::testing;

namespace {

const std::string kLineEnd = "\r\n";
// An 80-column console: no record of the program is wider (the widest
// templates give 78 columns).
constexpr std::size_t kConsoleWidth = 80;

// Every prompt of the dialogue and the operation menus, as written; '@' stands
// for a column of an I2 field (a digit or a blank).
const std::vector<std::string> kPrompts = {
    "         Program FUNCTION selected = ",
    "         Analysis OPTION selected = ",
    "         SUBOPTION selected = ",
    "         Aperture Dimensions for your Coupler : ",
    "               Array TYPE selected for your Coupler= ",
    "               Array CONFIGURATION of Coupler selected  = ",
    "              -Number of Apertures in each Array  = ",
    "              -Number of Arrays to be Superimposed= ",
    "              -Midband Coupling Factor (Co), dB   = ",
    "              -Number of Coupling Elements  (N)   = ",
    "              -Width  of Waveguide    (A), Inches = ",
    "              -Lowest  Operating Frequency, GHz   = ",
    "              -Highest Operating Frequency, GHz   = ",
    "               Spacing correction selected = ",
    "              -Enter londitudnal spacing correction +/- %): ",
    "              -Height of Waveguide    (B), Inches = ",
    "              -Common Wall Thickness  (T), Inches = ",
    "              -Edge Distance to Hole  (X), Inches = ",
    "              -One(=1) or Pair(=2*) of Holes/Array= ",
    "              -Design Center Frequency(Fo), GHz   = ",
    "              -Longitudinal Hole Spacing (L), In. = ",
    "                   * Diameter of Hole # @@ = ",
    "         Is Output Data STORAGE desired?(1=Yes)= ",
    "           Enter your FILENAME for Output Data Storage: ",
    "              -Analysis Start Frequency, GHz = ",
    "              -Analysis Stop  Frequency, GHz = ",
    "              -Analysis Step  Frequency, GHz = ",
    "               Conductor Resistivity selected = ",
    "               RMS Surface Roughness selected = ",
    "      OPERATION selected = ",
};

// The TE20 offer is a whole line, read like a prompt.
const std::string kTe20Offer = "Enter 1 if you wish to operate past the TE20 cutoff: ";

// The one record besides the prompts that is left open: "Completed." ends it
// once the aperture dimension file has been read.
const std::string kAttemptStart = "      Attempting to read User Data File: ";
const std::string kAttemptEnd = ".....";

bool is_attempt_line(const std::string& line) {
  return line.size() == kAttemptStart.size() + 20 + kAttemptEnd.size() && line.rfind(kAttemptStart, 0) == 0 &&
         line.compare(line.size() - kAttemptEnd.size(), kAttemptEnd.size(), kAttemptEnd) == 0;
}

// Length of the prompt that `line` starts with at `from`, or 0.
std::size_t prompt_at(const std::string& line, std::size_t from) {
  for (const std::string& p : kPrompts) {
    if (line.size() - from < p.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < p.size() && same; ++i) {
      const char c = line[from + i];
      same = p[i] == '@' ? (c == ' ' || std::isdigit(static_cast<unsigned char>(c))) : c == p[i];
    }
    if (same) return p.size();
  }
  return 0;
}

// The console line without the prompts it starts with: an answer is not
// echoed, so the record that follows a prompt continues its line.
std::string after_prompts(const std::string& line) {
  std::size_t at = 0;
  while (const std::size_t n = prompt_at(line, at)) at += n;
  return line.substr(at);
}

struct Lines {
  std::vector<std::string> ended;  // lines ended by CR LF
  std::string open;                // text after the last CR LF
};

Lines split_lines(const std::string& text) {
  Lines lines;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find(kLineEnd, at)) != std::string::npos; at = end + kLineEnd.size()) {
    lines.ended.push_back(text.substr(at, end - at));
  }
  lines.open = text.substr(at);
  return lines;
}

bool has_stray_line_end(const std::string& line) { return line.find_first_of("\r\n") != std::string::npos; }

// The console transcript and every report file of a session, by name.
std::vector<std::pair<std::string, std::string>> outputs(const fs::path& expected) {
  std::vector<std::pair<std::string, std::string>> all = {{"stdout", read_bytes(expected / "stdout")}};
  for (const auto& [name, bytes] : files_below(expected / "files")) all.emplace_back("files/" + name, bytes);
  return all;
}

// A table's rule and the width of every row under it, down to the empty line
// that ends the table: the electrical coefficients (Total line included),
// the apertures of the dimensional report and the analysis rows.
struct Table {
  std::string rule;
  std::string line_before;  // start of the line above the rule; "" when any
  std::size_t row_width;
};
const std::vector<Table> kTables = {
    {std::string(15, ' ') + std::string(53, '-'), "", 68},
    {std::string(6, ' ') + std::string(70, '-'), "", 76},
    {std::string(6, ' ') + std::string(72, '-'), "         (MHz)", 78},
};

class Transcript : public ::testing::TestWithParam<std::string> {
 protected:
  fs::path expected() const { return sessions_root() / GetParam() / "expected"; }
};

TEST_P(Transcript, EveryLineEndsWithCrLfAndOnlyAPromptStaysOpen) {
  for (const auto& [name, text] : outputs(expected())) {
    const Lines lines = split_lines(text);
    for (std::size_t i = 0; i < lines.ended.size(); ++i) {
      EXPECT_FALSE(has_stray_line_end(lines.ended[i])) << name << " line " << i + 1;
    }
    if (name == "stdout") {
      EXPECT_TRUE(lines.open.empty() || after_prompts(lines.open).empty() || is_attempt_line(lines.open))
          << "the console is left with more than a prompt: \"" << lines.open << "\"";
    } else {
      EXPECT_EQ(lines.open, "") << name << " ends in the middle of a line";
    }
  }
}

TEST_P(Transcript, NoLineIsWiderThanTheConsole) {
  for (const auto& [name, text] : outputs(expected())) {
    const Lines lines = split_lines(text);
    for (std::size_t i = 0; i < lines.ended.size(); ++i) {
      const std::string record = name == "stdout" ? after_prompts(lines.ended[i]) : lines.ended[i];
      EXPECT_LE(record.size(), kConsoleWidth) << name << " line " << i + 1 << ": " << record;
    }
  }
}

TEST_P(Transcript, TableRowsKeepTheWidthOfTheirTemplate) {
  for (const auto& [name, text] : outputs(expected())) {
    const std::vector<std::string> lines = split_lines(text).ended;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      for (const Table& t : kTables) {
        if (lines[i] != t.rule || lines[i - 1].rfind(t.line_before, 0) != 0) continue;
        for (std::size_t r = i + 1; r < lines.size() && !lines[r].empty(); ++r) {
          EXPECT_EQ(lines[r].size(), t.row_width) << name << " line " << r + 1 << ": " << lines[r];
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sessions, Transcript, ::testing::ValuesIn(session_names()),
                         [](const auto& info) { return info.param; });

// Runs that end on their console input (the end of it, or an answer that is
// not a number) leave the question they were asking as the last text.
TEST(ConsoleInputEnds, LeaveTheQuestionShown) {
  for (const std::string& session : session_names()) {
    const fs::path expected = sessions_root() / session / "expected";
    if (read_bytes(expected / "stderr").find("stdin") == std::string::npos) continue;
    EXPECT_EQ(read_bytes(expected / "exit_status"), "2\n") << session;
    const Lines lines = split_lines(read_bytes(expected / "stdout"));
    const bool at_prompt = !lines.open.empty() && after_prompts(lines.open).empty();
    const bool at_offer = lines.open.empty() && !lines.ended.empty() && lines.ended.back() == kTe20Offer;
    EXPECT_TRUE(at_prompt || at_offer) << session << ": the console ends with \"" << lines.open << "\"";
  }
}

// A whole session piped from a file with CR LF line ends gives the transcript
// and the report files of the same answers with LF line ends.
TEST(CrLfAnswers, GiveTheTranscriptOfLfAnswers) {
  const fs::path lf = sessions_root() / "analysis_typed_circuit";
  const fs::path crlf = sessions_root() / "analysis_typed_circuit_crlf_answers";
  std::string lf_as_crlf;
  for (const char c : read_bytes(lf / "stdin")) lf_as_crlf += c == '\n' ? kLineEnd : std::string(1, c);
  ASSERT_EQ(read_bytes(crlf / "stdin"), lf_as_crlf);
  EXPECT_EQ(read_bytes(crlf / "expected/stdout"), read_bytes(lf / "expected/stdout"));
  EXPECT_EQ(read_bytes(crlf / "expected/exit_status"), read_bytes(lf / "expected/exit_status"));
  EXPECT_EQ(files_below(crlf / "expected/files"), files_below(lf / "expected/files"));
}

}  // namespace
