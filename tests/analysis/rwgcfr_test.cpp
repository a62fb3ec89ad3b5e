#include "analysis/rwgcfr.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/sweep_design.hpp"
#include "text/channels.hpp"

namespace brevantis {
namespace {

using testing::fill;
using testing::wr90;

const std::string kHeader =
    "       Analysis   Input Port       Thru Port     Coupled Port    Isolated Port\r\n"
    "       Frequency ============     ===========    ============    =============\r\n"
    "         (MHz)   VSWR   Phase     dB    Phase     dB    Phase     dB    Phase\r\n"
    "      " + std::string(72, '-') + "\r\n";

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "text after the last line end";
  return lines;
}

struct Table {
  std::string console;
  DesignState st;
};

// The table of one aperture of diameter d at edge distance 0.2 in a WR-90
// guide whose common wall is t thick.
Table table(float fstart, float fstop, float fstep, float d, float t = 0.05f) {
  Table out{"", wr90(1)};
  out.st.blk3.t = t;
  out.st.blk2.fstart = fstart;
  out.st.blk2.fstop = fstop;
  out.st.blk2.fstep = fstep;
  std::istringstream in;
  std::ostringstream console;
  {
    Channels ch(in, console);
    rwgcfr(ch, out.st, fill({d}), fill({0.2f}), fill({0.0f}));
    ch.close_all();
  }
  out.console = console.str();
  return out;
}

TEST(Rwgcfr, HeaderThenOneRowForAHoleTooSmallToCouple) {
  struct Case {
    const char* what;
    float t;
    const char* row;
  } cases[] = {
      // In a wall 0.05 inch thick the hole's modes are cut off so strongly
      // that its elements are exactly 0: both chains are the identity,
      // tau = 1 and gamma = 0. The thru loss is -20 log10(1), a negative
      // zero, and shows its sign; every angle is that of 0 or of 1, so 0.00;
      // the coupled and isolated waves are 0, shown at the 600 dB floor.
      {"hole cut off by the wall", 0.05f,
       "       10000.00  1.000    0.00 -0.0000    0.00 600.000    0.00  600.00    0.00\r\n"},
      // Without a wall the elements are about 1e-36: the waves of the
      // input, coupled and isolated ports are tiny imaginary values, below
      // the floor in magnitude but with angles of -90, +90 and -90 degrees
      // (the hole's magnetic reactance outweighs its electric susceptance).
      {"hole in a wall of no thickness", 0.0f,
       "       10000.00  1.000  -90.00 -0.0000    0.00 600.000   90.00  600.00  -90.00\r\n"},
  };
  for (const auto& c : cases) {
    const Table t = table(10.0f, 10.0f, 0.1f, 1e-12f, c.t);
    EXPECT_EQ(t.console, kHeader + c.row) << c.what;
    EXPECT_EQ(t.st.blk3.x, 0.2f) << c.what;
  }
}

TEST(Rwgcfr, SweepsFromStartToStopInclusive) {
  const Table t = table(8.2f, 12.4f, 0.1f, 0.15f);
  const std::vector<std::string> lines = lines_of(t.console);
  ASSERT_EQ(lines.size(), 4u + 43u);
  EXPECT_EQ(t.console.substr(0, kHeader.size()), kHeader);
  EXPECT_EQ(lines[4].substr(0, 15), "        8200.00");
  EXPECT_EQ(lines[5].substr(0, 15), "        8300.00");
  EXPECT_EQ(lines.back().substr(0, 15), "       12400.00");
  for (const auto& line : lines) EXPECT_LE(line.size(), 78u);
  for (std::size_t i = 4; i < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 78u) << lines[i];
}

TEST(Rwgcfr, NoFrequenciesGiveTheHeaderAlone) {
  struct Case {
    const char* what;
    float fstart, fstop, fstep;
  } cases[] = {{"zero step", 8.2f, 12.4f, 0.0f}, {"stop two steps below start", 10.0f, 9.0f, 0.5f}};
  for (const auto& c : cases) {
    const Table t = table(c.fstart, c.fstop, c.fstep, 0.15f);
    EXPECT_EQ(t.console, kHeader) << c.what;
  }
}

TEST(Rwgcfr, StoredReportReceivesTheSameTable) {
  const std::string path = ::testing::TempDir() + "rwgcfr_stored_report.txt";
  for (int32_t istor1 : {1, 0}) {
    std::remove(path.c_str());
    DesignState st = wr90(2);
    st.blk2.fstart = 9.0f;
    st.blk2.fstop = 10.0f;
    st.blk2.fstep = 0.5f;
    st.blk2.istor1 = istor1;
    std::istringstream in;
    std::ostringstream out;
    {
      Channels ch(in, out);
      ch.open_report(2, path);
      rwgcfr(ch, st, fill({0.15f, 0.18f}), fill({0.2f, 0.22f}), fill({0.4f, 0.0f}));
      ch.close_all();
    }
    std::ifstream file(path, std::ios::binary);
    const std::string stored((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(lines_of(out.str()).size(), 4u + 3u);
    if (istor1 == 1) {
      EXPECT_EQ(stored, out.str());
    } else {
      EXPECT_EQ(stored, "") << "nothing goes to the report file unless it is being stored";
    }
  }
  std::remove(path.c_str());
}

}  // namespace
}  // namespace brevantis
