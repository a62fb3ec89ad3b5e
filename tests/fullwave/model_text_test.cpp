// The pieces of the full-wave model that are text and geometry: the probe
// files, the graded grid, the mesh rule's placement of faces, holes and
// probe planes, and the model's XML.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "fullwave/engine_process.hpp"
#include "fullwave/level_run.hpp"
#include "fullwave/mesh_lines.hpp"
#include "fullwave/mesh_rule.hpp"
#include "fullwave/model_xml.hpp"
#include "fullwave/probe_text.hpp"

namespace brevantis::fullwave {
namespace {

TEST(ProbeText, ReadsTheEnginesFilesAndRefusesBrokenOnes) {
  ProbeSeries s;
  EXPECT_EQ(read_probe_text("% time-domain voltage\n% t/s\tvoltage\tmode_purity\n0\t0\t0\n"
                            "9.96e-12\t-2.79e-08\t0.99\r\n1.99e-11\t-1.5e-06\t0.99\n",
                            s),
            "");
  ASSERT_EQ(s.t.size(), 3u);
  EXPECT_DOUBLE_EQ(s.v[2], -1.5e-06);
  ASSERT_EQ(read_probe_text("% c\n0 1\n1e-12 2\n", s), "");
  EXPECT_EQ(s.t.size(), 2u);
  EXPECT_DOUBLE_EQ(s.v[1], 2);
  struct Case {
    const char* text;
    const char* fault;
  } cases[] = {
      {"0 1\nx 2\n", "line 2 is not a time and a value"},
      {"0 1\n1e-12\n", "line 2 is not a time and a value"},
      {"0 1\n0 2\n", "line 2: the time does not increase"},
      {"% only\n0 1\n", "fewer than two samples"},
  };
  for (const Case& c : cases) EXPECT_EQ(read_probe_text(c.text, s), c.fault) << c.text;
}

TEST(EngineStatus, ReadsTheEnginesStatusLineAndNothingElse) {
  const auto s = engine_status(
      "[@        4s] Timestep:        13456 || Speed:  115.3 MC/s (2.974e-04 s/TS) || Energy: ~2.14e-21 (-81.79dB)");
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->timestep, 13456);
  EXPECT_DOUBLE_EQ(s->speed_mcells, 115.3);
  EXPECT_DOUBLE_EQ(s->energy_db, -81.79);
  EXPECT_FALSE(engine_status("Time for 17384 iterations with 34295.00 cells : 4.00 sec").has_value());
  EXPECT_FALSE(engine_status("FDTD timestep is: 1.24601e-12 s; Nyquist rate: 32 timesteps").has_value());
}

TEST(MeshLines, GradedFillGrowsNoFasterThanItsRatioAndEndsOnTheLine) {
  for (const auto& [s0, s1, smax] : {std::tuple{0.2, 1.5, 1.5}, std::tuple{1.0, 0.1, 2.0}, std::tuple{0.5, 0.5, 3.0}}) {
    std::vector<double> lines{0};
    const std::vector<double> fill = graded_fill(0, s0, 30, s1, smax, 1.3);
    lines.insert(lines.end(), fill.begin(), fill.end());
    lines.push_back(30);
    for (size_t k = 1; k < lines.size(); ++k) {
      const double cell = lines[k] - lines[k - 1];
      EXPECT_GT(cell, 0);
      EXPECT_LE(cell, std::max({s0, s1, smax}) * 1.0001);
      if (k > 1) {
        const double before = lines[k - 1] - lines[k - 2];
        EXPECT_LE(std::max(cell, before) / std::min(cell, before), 1.3 * 1.35) << k;
      }
    }
  }
}

TEST(MeshLines, LatticePutsTheCentreOnALineOrMidwayBetweenTwo) {
  const std::vector<FixedLine> on = lattice(5.0, 0.5, 0, 3.9, 6.1);
  ASSERT_FALSE(on.empty());
  EXPECT_TRUE(std::any_of(on.begin(), on.end(), [](const FixedLine& l) { return std::abs(l.at - 5.0) < 1e-12; }));
  EXPECT_NEAR(on.front().at, 4.0, 1e-12);
  EXPECT_NEAR(on.back().at, 6.0, 1e-12);
  const std::vector<FixedLine> mid = lattice(5.0, 0.5, 0.5, 3.9, 6.1);
  EXPECT_NEAR(mid.front().at, 4.25, 1e-12);
  EXPECT_NEAR(mid.back().at, 5.75, 1e-12);
  EXPECT_EQ(mid.size(), 4u);
}

CouplerModel two_holes() {
  // WR-90 in mm, a pair of holes and a lone smaller one.
  return {22.86, 10.16, 1.27, {{0, 5.08, 6.35}, {0, 17.78, 6.35}, {10.3, 5.08, 4.0}}};
}

bool has_line(const std::vector<double>& lines, double at) {
  return std::any_of(lines.begin(), lines.end(), [&](double l) { return std::abs(l - at) < 1e-9; });
}

TEST(MeshRule, WallFacesHoleCentresAndProbePlanesStandOnTheGridAtEveryLevel) {
  const CouplerModel m = two_holes();
  for (const char* name : {"coarse", "fine", "xfine"}) {
    for (double placement : {0.0, 0.5}) {
      MeshLevel level = named_level(name);
      level.placement = placement;
      const ModelGrid g = model_grid(m, level, 8.2, 12.4);
      SCOPED_TRACE(std::string(name) + " " + std::to_string(placement));
      EXPECT_NEAR(g.hole_cell, 4.0 / level.hole_cells, 1e-12);
      EXPECT_TRUE(has_line(g.y, m.b));
      EXPECT_TRUE(has_line(g.y, m.b + m.t));
      EXPECT_EQ(std::count_if(g.y.begin(), g.y.end(), [&](double y) { return y > m.b && y < m.b + m.t; }),
                level.wall_cells - 1);
      // The cross-section is its own mirror image through the wall's mid-plane.
      for (size_t k = 0; k < g.y.size(); ++k) EXPECT_NEAR(g.y[k] + g.y[g.y.size() - 1 - k], 2 * m.b + m.t, 1e-9);
      for (const Hole& h : m.holes) {
        const double c = h.x + placement * g.hole_cell;
        EXPECT_TRUE(has_line(g.x, placement == 0 ? h.x : c)) << h.x;
        EXPECT_TRUE(has_line(g.z, placement == 0 ? h.z : h.z + placement * g.hole_cell)) << h.z;
      }
      for (int k = 0; k < kVoltagePlanes; ++k) {
        EXPECT_TRUE(has_line(g.z, g.probe_low + k * g.probe_cell));
        EXPECT_TRUE(has_line(g.z, g.probe_high - k * g.probe_cell));
      }
      EXPECT_TRUE(has_line(g.z, g.excite_low));
      EXPECT_TRUE(has_line(g.z, g.excite_high));
      // Beyond the excitations there is room for the matched layers.
      EXPECT_GE(std::count_if(g.z.begin(), g.z.end(), [&](double z) { return z < g.excite_low; }), kPmlCells);
      EXPECT_GE(std::count_if(g.z.begin(), g.z.end(), [&](double z) { return z > g.excite_high; }), kPmlCells);
      EXPECT_EQ(g.ref_low, 0);
      EXPECT_EQ(g.ref_high, 10.3);
      EXPECT_LT(g.probe_low, -3.175);
      EXPECT_GT(g.probe_high, 12.3);
    }
  }
}

TEST(MeshRule, FinerLevelsHaveSmallerCellsAndMoreOfThem) {
  const CouplerModel m = two_holes();
  const ModelGrid coarse = model_grid(m, named_level("coarse"), 8.2, 12.4);
  const ModelGrid fine = model_grid(m, named_level("fine"), 8.2, 12.4);
  const ModelGrid xfine = model_grid(m, named_level("xfine"), 8.2, 12.4);
  EXPECT_GT(coarse.hole_cell, fine.hole_cell);
  EXPECT_GT(fine.hole_cell, xfine.hole_cell);
  EXPECT_LT(coarse.cells(), fine.cells());
  EXPECT_LT(fine.cells(), xfine.cells());
  EXPECT_TRUE(named_level("medium").name.empty());
}

TEST(ModelXml, ASquareHoleIsABoxThroughTheWall) {
  CouplerModel m = two_holes();
  m.holes.resize(1);
  m.holes[0].square = true;
  const ModelGrid g = model_grid(m, named_level("coarse"), 8.2, 12.4);
  const std::string xml = model_xml(m, g, Excitation{1, 8.2, 12.4});
  EXPECT_EQ(xml.find("<Cylinder "), std::string::npos);
  const size_t at = xml.find("<Box Priority=\"20\">");
  ASSERT_NE(at, std::string::npos);
  double x0, y0, z0, x1, y1, z1;
  ASSERT_EQ(std::sscanf(xml.c_str() + at, "<Box Priority=\"20\"><P1 X=\"%lf\" Y=\"%lf\" Z=\"%lf\"/><P2 X=\"%lf\" Y=\"%lf\" Z=\"%lf\"",
                        &x0, &y0, &z0, &x1, &y1, &z1),
            6);
  const Hole& h = m.holes[0];
  const double r = h.diameter / 2;
  EXPECT_DOUBLE_EQ(x0, h.x - r);
  EXPECT_DOUBLE_EQ(x1, h.x + r);
  EXPECT_DOUBLE_EQ(z0, h.z - r);
  EXPECT_DOUBLE_EQ(z1, h.z + r);
  EXPECT_LT(y0, m.b);  // open on both faces of the wall
  EXPECT_GT(y1, m.b + m.t);
}

TEST(ModelXml, HoldsTheWallEveryHoleTheExcitationAndEveryProbe) {
  const CouplerModel m = two_holes();
  const ModelGrid g = model_grid(m, named_level("coarse"), 8.2, 12.4);
  Excitation e{3, 8.2, 12.4};
  const std::string xml = model_xml(m, g, e);
  auto count = [&](const std::string& what) {
    size_t n = 0;
    for (size_t at = xml.find(what); at != std::string::npos; at = xml.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("<Cylinder "), 3u);
  EXPECT_EQ(count("<Metal "), 1u);
  EXPECT_EQ(count("Name=\"port_excite_3\""), 1u);
  EXPECT_EQ(count("<ProbeBox "), 4u * (kVoltagePlanes + 1));
  EXPECT_EQ(count("Type=\"10\""), 4u * kVoltagePlanes);
  EXPECT_NE(xml.find("zmin=\"PML_8\" zmax=\"PML_8\""), std::string::npos);
  EXPECT_NE(xml.find("f0=\"1.03e+10\""), std::string::npos);
  EXPECT_NE(xml.find("Radius=\"2\""), std::string::npos);
  for (int p = 1; p <= 4; ++p) {
    for (int k = 0; k < kVoltagePlanes; ++k) EXPECT_NE(xml.find(probe_voltage_name(p, k)), std::string::npos);
  }
}

// openEMS reads an end criterion of 0 as its default, 1e-6 of the peak
// energy, and tests it every four seconds of wall-clock time: a run that
// takes longer on a loaded machine would end early, at a step that depends on
// the load. A run of fixed length gives a positive criterion no field
// reaches, so it ends on its steps alone.
TEST(ModelXml, AFixedLengthRunEndsOnItsStepsAlone) {
  const CouplerModel m = two_holes();
  const ModelGrid g = model_grid(m, named_level("coarse"), 8.2, 12.4);
  const Excitation e = fixed_length(m, g, Excitation{1, 8.2, 12.4});
  const std::string xml = model_xml(m, g, e);
  const std::string key = "endCriteria=\"";
  const size_t at = xml.find(key);
  ASSERT_NE(at, std::string::npos);
  const double criterion = std::stod(xml.substr(at + key.size()));
  EXPECT_GT(criterion, 0);
  EXPECT_LT(criterion, 1e-100);
  EXPECT_NE(xml.find("NumberOfTimesteps=\"" + std::to_string(e.max_timesteps) + "\""), std::string::npos);
}

}  // namespace
}  // namespace brevantis::fullwave
