// The delivered example answers (data/example-answers.txt), the README's
// 20 dB coupler from the design data through the frequency analysis, are a
// whole session: the session test runs them and compares every output with
// the readme_example transcript. Here: that they are that session's answers,
// and that the run goes where the README says.

#include <gtest/gtest.h>

#include <string>

#include "e2e/session_folders.hpp"
#include "support/program_run.hpp"

namespace fs = std::filesystem;
using namespace brevantis::testing;

namespace {

const fs::path kSession = sessions_root() / "readme_example";

TEST(ExampleAnswers, AreTheReadmeExampleSession) {
  EXPECT_EQ(read_bytes(fs::path(source_dir()) / "data/example-answers.txt"), read_bytes(kSession / "stdin"));
  EXPECT_NE(read_bytes(fs::path(source_dir()) / "README.md").find("./scripts/run.sh < data/example-answers.txt"),
            std::string::npos);
}

TEST(ExampleAnswers, DesignStoreAnalyseAndExit) {
  const std::string out = read_bytes(kSession / "expected/stdout");
  EXPECT_EQ(read_bytes(kSession / "expected/exit_status"), "0\n");
  EXPECT_EQ(read_bytes(kSession / "expected/stderr"), "");
  // The stored dimensional report, for brevantis-export.
  EXPECT_NE(read_bytes(kSession / "expected/files/COUPLER.TXT").find("Synthesis of the 20.000 dB"), std::string::npos);
  // The sweep of the band, 8.2 to 12.4 GHz in 0.1 GHz steps, then EXIT.
  const std::size_t table = out.find("Frequency ANALYSIS of the 20.000dB");
  ASSERT_NE(table, std::string::npos);
  EXPECT_NE(out.find("\r\n        8200.00 ", table), std::string::npos);
  EXPECT_NE(out.find("\r\n       12400.00 ", table), std::string::npos);
  EXPECT_EQ(out.find("\r\n       12500.00 ", table), std::string::npos);
  const std::string last = "EXIT to operating system.\r\n      OPERATION selected = ";
  EXPECT_EQ(out.compare(out.size() - last.size(), last.size(), last), 0);
}

}  // namespace
