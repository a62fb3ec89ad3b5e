// The wall layout and its hole table: hole centres against positions worked
// out by hand for small layouts (one row and pairs, inches and mm), and the
// coupling each hole realises against what the synthesis asked of it.

#include "design/wall_layout.hpp"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "design/hole_table.hpp"
#include "synthesis/hole.hpp"
#include "synthesis/wr90_design.hpp"

namespace brevantis {
namespace {

// Three apertures in a 0.9 inch guide: diameters 0.1, 0.15, 0.1 inch at an
// edge distance of 0.2 inch, spaced 0.25 then 0.4 inch.
void three_apertures(DesignState& st, DriverVars& dv, float pair) {
  st.blk3.a = 0.9f;
  st.blk3.b = 0.4f;
  st.blk3.t = 0.05f;
  st.blk3.pair = pair;
  st.blk3.ntotal = 3;
  st.blk1.lg0 = 1.9f;
  const std::array<float, 3> dia{0.1f, 0.15f, 0.1f}, al{0.25f, 0.4f, 0.0f};
  for (int32_t i = 1; i <= 3; ++i) {
    dv.dia(i) = dia[i - 1];
    dv.edge(i) = 0.2f;
    dv.al(i) = al[i - 1];
  }
}

std::vector<std::vector<std::string>> rows_of(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(csv);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::istringstream f(line);
    for (std::string field; std::getline(f, field, ',');) fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

struct HandRow {
  const char* number;
  const char* aperture;
  double diameter, along, from_wall;  // inches
};

struct TableCase {
  const char* name;
  float pair;
  LengthUnit unit;
  const char* header;
  std::vector<HandRow> rows;
};

const std::string kHeaderIn = "hole,aperture,diameter_in,along_guide_in,from_side_wall_in,voltage_coupling_per_hole";
const std::string kHeaderMm = "hole,aperture,diameter_mm,along_guide_mm,from_side_wall_mm,voltage_coupling_per_hole";

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

class HoleTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(HoleTable, RowsHoldTheHandWorkedCentres) {
  const TableCase& c = GetParam();
  DesignState st;
  DriverVars dv;
  three_apertures(st, dv, c.pair);
  const std::vector<std::vector<std::string>> rows = rows_of(hole_table_csv(wall_layout(st, dv), c.unit));
  ASSERT_EQ(rows.size(), c.rows.size() + 1);
  std::string header;
  for (const std::string& f : rows[0]) header += (header.empty() ? "" : ",") + f;
  EXPECT_EQ(header, c.header);
  const double scale = c.unit == LengthUnit::mm ? 25.4 : 1.0;
  const double written = c.unit == LengthUnit::mm ? 0.5e-4 : 0.5e-6;  // half the last decimal
  for (std::size_t i = 0; i < c.rows.size(); ++i) {
    const std::vector<std::string>& got = rows[i + 1];
    const HandRow& want = c.rows[i];
    ASSERT_EQ(got.size(), 6u) << "row " << i + 1;
    EXPECT_EQ(got[0], want.number);
    EXPECT_EQ(got[1], want.aperture);
    EXPECT_NEAR(std::stod(got[2]), want.diameter * scale, written + 1e-7) << "row " << i + 1;
    EXPECT_NEAR(std::stod(got[3]), want.along * scale, written + 1e-7) << "row " << i + 1;
    EXPECT_NEAR(std::stod(got[4]), want.from_wall * scale, written + 1e-7) << "row " << i + 1;
    EXPECT_GT(std::stod(got[5]), 0.0) << "row " << i + 1;
  }
}

const std::vector<HandRow> kOneRow{{"1", "1", 0.1, 0.0, 0.2}, {"2", "2", 0.15, 0.25, 0.2}, {"3", "3", 0.1, 0.65, 0.2}};
const std::vector<HandRow> kPairs{{"1", "1", 0.1, 0.0, 0.2},   {"2", "1", 0.1, 0.0, 0.7},
                                  {"3", "2", 0.15, 0.25, 0.2}, {"4", "2", 0.15, 0.25, 0.7},
                                  {"5", "3", 0.1, 0.65, 0.2},  {"6", "3", 0.1, 0.65, 0.7}};

INSTANTIATE_TEST_SUITE_P(Layouts, HoleTable,
                         ::testing::Values(TableCase{"OneRowInches", 1.0f, LengthUnit::inch, kHeaderIn.c_str(), kOneRow},
                                           TableCase{"OneRowMm", 1.0f, LengthUnit::mm, kHeaderMm.c_str(), kOneRow},
                                           TableCase{"PairsInches", 2.0f, LengthUnit::inch, kHeaderIn.c_str(), kPairs},
                                           TableCase{"PairsMm", 2.0f, LengthUnit::mm, kHeaderMm.c_str(), kPairs}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HoleTable, WritesFixedDecimalsAndTheCouplingInNineDigits) {
  WallLayout w;
  w.a = 0.9;
  w.holes = {{1, 0.125, 0.0, 0.2, 0.0125}, {1, 0.125, 0.0, 0.7, 0.0125}, {2, 0.15, 0.3125, 0.2, 1.0 / 3.0}};
  EXPECT_EQ(hole_table_csv(w, LengthUnit::inch), kHeaderIn +
                                                     "\n"
                                                     "1,1,0.125000,0.000000,0.200000,0.0125\n"
                                                     "2,1,0.125000,0.000000,0.700000,0.0125\n"
                                                     "3,2,0.150000,0.312500,0.200000,0.333333333\n");
  EXPECT_EQ(hole_table_csv(w, LengthUnit::mm), kHeaderMm +
                                                   "\n"
                                                   "1,1,3.1750,0.0000,5.0800,0.0125\n"
                                                   "2,1,3.1750,0.0000,17.7800,0.0125\n"
                                                   "3,2,3.8100,7.9375,5.0800,0.333333333\n");
  EXPECT_EQ(hole_table_csv(WallLayout{}, LengthUnit::inch), kHeaderIn + "\n");
}

TEST(WallLayout, LengthRunsFromTheFirstHoleEdgeToTheLastHoleEdge) {
  DesignState st;
  DriverVars dv;
  three_apertures(st, dv, 2.0f);
  dv.dia(3) = 0.12f;
  const WallLayout w = wall_layout(st, dv);
  EXPECT_NEAR(w.a, 0.9, 1e-7);
  EXPECT_NEAR(w.length, 0.05 + 0.65 + 0.06, 1e-7);

  st.blk3.ntotal = 1;
  const WallLayout single = wall_layout(st, dv);
  ASSERT_EQ(single.holes.size(), 2u);
  EXPECT_NEAR(single.length, 0.1, 1e-7);
}

// A pair's two holes each realise half the position's coupling, and a hole
// of a pair couples what the same hole couples alone.
TEST(WallLayout, EachHoleOfAPairRealisesHalfThePositionsCoupling) {
  DesignState st;
  DriverVars dv;
  three_apertures(st, dv, 2.0f);
  const WallLayout pairs = wall_layout(st, dv);
  three_apertures(st, dv, 1.0f);
  const WallLayout one_row = wall_layout(st, dv);
  ASSERT_EQ(pairs.holes.size(), 6u);
  for (std::size_t i = 0; i < one_row.holes.size(); ++i) {
    EXPECT_EQ(pairs.holes[2 * i].coupling, one_row.holes[i].coupling);
    EXPECT_EQ(pairs.holes[2 * i + 1].coupling, one_row.holes[i].coupling);
  }
}

// A 20 dB Chebyshev design of seven pairs in WR-90: the holes the solver
// finds realise the corrected coefficients the synthesis asked of them.
TEST(WallLayout, HolesOfASynthesisRealiseTheirCorrectedCoefficients) {
  const testing::Band band = testing::wr90_band();
  const std::vector<float> crp = testing::corrected_targets(7, 20.0f, 1, band);
  DesignState st;
  DriverVars dv;
  st.blk3 = testing::wr90_geometry(2.0f);
  st.blk3.ntotal = 7;
  st.blk1.lg0 = band.lg0;
  for (int32_t i = 1; i <= 7; ++i) {
    std::array<float, 3> d{};
    float xx = 0, by = 0, bz = 0;
    ASSERT_EQ(hole(st.blk3, crp[i - 1], d, xx, by, bz, band.lg0), HoleOutcome::realised);
    dv.dia(i) = d[2];
    dv.edge(i) = st.blk3.x;
    dv.al(i) = i == 7 ? 0.0f : band.lg0 / 4.0f;
  }
  const WallLayout w = wall_layout(st, dv);
  ASSERT_EQ(w.holes.size(), 14u);
  for (const WallHole& h : w.holes) {
    const double asked = crp[h.position - 1] / 2.0;
    EXPECT_NEAR(h.coupling, asked, 0.01 * asked) << "aperture " << h.position;
    EXPECT_NEAR(h.z, (h.position - 1) * band.lg0 / 4.0, 1e-5) << "aperture " << h.position;
  }
}

}  // namespace
}  // namespace brevantis
