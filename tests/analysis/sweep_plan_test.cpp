// The planned sweep: apertures with the same diameter and edge distance, and
// sections of the same length, are modelled once per frequency, and the
// response is the same to the bit as modelling every aperture and section
// afresh.

#include "analysis/sweep_plan.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/port_values.hpp"
#include "analysis/sweep_design.hpp"
#include "analysis/twoport.hpp"
#include "analysis/wglos.hpp"
#include "state/constants.hpp"
#include "synthesis/couplng.hpp"

namespace brevantis {
namespace {

using testing::wr90;

// The sweep of one frequency as the chain is defined: for each aperture in
// turn, its edge distance stored in x, the aperture model evaluated, the
// element scaled to the mode circuits; for each section the wall loss and
// the line matrix; each factor multiplied on the right.
FrequencyResponse plain_respond(DesignState& st, const ApertureArray& d, const ApertureArray& edge,
                                const ApertureArray& al, float f) {
  // A reference, not a copy: writing x below changes the caller's state, and the last edge
  // distance stays there.
  Blk3& g = st.blk3;
  // even and odd hold the chain up to an aperture, even1 and odd1 the chain up to the section
  // after it. Alternating between them keeps the output of a product apart from its inputs.
  Abcd even = kIdentity, odd = kIdentity, even1 = kIdentity, odd1 = kIdentity;
  const float l0 = speed / f;
  // Must stay below 1 for a real guide wavelength. At 6.7 GHz in the 0.9 inch guide it is about
  // 0.979, so that frequency exercises the sweep close to cutoff.
  const float cut = l0 / (2.0f * g.a);
  const float lg0 = l0 / std::sqrt(1.0f - cut * cut);
  const float z0 = lg0 / l0 * 1.0f;
  const float y0 = 1.0f / z0;
  for (int32_t k = 1; k <= g.ntotal; ++k) {
    g.x = edge(k);
    float cr = 0.0f, dk = d(k), xx = 0.0f, by = 0.0f, bz = 0.0f;
    couplng(g, cr, dk, xx, by, bz, lg0, 3);
    // Float products depend on their grouping, so the order of these factors is part of the
    // reference: a regrouped product could differ in the last bit and fail the comparison.
    xx = 2.0f * xx * g.pair * z0;
    bz = 2.0f * bz * g.pair * y0;
    by = 2.0f * by * g.pair * y0;
    Abcd even2 = kIdentity, odd2 = kIdentity;
    // Index 3 is the imaginary part of B, a series element; index 5 is that of C, a shunt element.
    // The rest stays the identity.
    even2[3] = -xx;
    odd2[5] = -(by + bz);
    // The first element is copied, not multiplied by the identity, because such a product can turn
    // -0 into +0 and bits_of tells the two apart.
    if (k == 1) {
      even = even2;
      odd = odd2;
    } else {
      mmult(even, even1, even2);
      mmult(odd, odd1, odd2);
    }
    // n apertures have n - 1 sections between them, so the loop ends on an aperture and al(ntotal)
    // is not read.
    if (k < g.ntotal) {
      float ac = 0.0f;
      wglos(g.a, ac, g.b, f, st.blk2.res, st.blk2.sr);
      Abcd wg;
      xline(z0, 2.0f * pi * al(k) / lg0, al(k) * ac / 104.231995f, wg);
      mmult(even1, even, wg);
      mmult(odd1, odd, wg);
    }
  }
  FrequencyResponse out;
  out.f = f;
  out.z0 = z0;
  out.even = even;
  out.odd = odd;
  // Both ends are terminated in the guide's own impedance, for the even and the odd mode alike.
  wgtg(out.tauoe, out.gamoe, even, z0, z0);
  wgtg(out.tauoo, out.gamoo, odd, z0, z0);
  port_values(out.tauoe, out.gamoe, out.tauoo, out.gamoo, out.row);
  out.row.fmhz = 1000.0f * f;
  return out;
}

// Compares representations, not values: with ==, +0 and -0 would count as equal, and a NaN would
// differ from itself even when both sweeps gave the same one.
std::vector<uint32_t> bits_of(const FrequencyResponse& r) {
  std::vector<uint32_t> b;
  const auto add = [&](float v) { b.push_back(std::bit_cast<uint32_t>(v)); };
  add(r.f);
  add(r.z0);
  for (float v : r.even) add(v);
  for (float v : r.odd) add(v);
  for (const Complex& c : {r.tauoe, r.gamoe, r.tauoo, r.gamoo}) {
    add(c.re);
    add(c.im);
  }
  const PortResponse& p = r.row;
  for (float v : {p.fmhz, p.vswr, p.vswrp, p.loss, p.lossp, p.coup, p.coupp, p.iso, p.isop}) add(v);
  return b;
}

struct Design {
  std::string name;
  int32_t ntotal;
  float pair, res1;
  float (*d)(int32_t k);
  float (*edge)(int32_t k);
  float (*al)(int32_t k);
  int32_t apertures, spacings;  // distinct ones the plan must find
};

// Symmetric about the middle of fifty: k = 1 and k = 50 both give half = 1, k = 25 and k = 26 both
// give 25. Passing the same integer to the sine makes the pairs equal to the bit, so there are 25
// different diameters.
float mirrored(int32_t k) {
  const int32_t half = k <= 25 ? k : 51 - k;
  return 0.01f + 0.3f * std::sin(pi * static_cast<float>(half) / 52.0f);
}

// The two counts at the end of an entry depend on both diameter and edge distance. In
// repeats_out_of_order the diameters run 0.12, 0.18, 0.12, 0.2, 0.18, 0.12, 0.2, so like apertures
// are not neighbours: 3 kinds, with 2 section lengths. One aperture has no section, hence 0
// spacings.
const Design kDesigns[] = {
    {"symmetric_fifty", 50, 2.0f, 4.0f, mirrored, [](int32_t) { return 0.2016f; }, [](int32_t) { return 0.4059f; },
     25, 1},
    {"same_diameter_two_edges", 12, 1.0f, 1.7f, [](int32_t) { return 0.15f; },
     [](int32_t k) { return k % 2 ? 0.2f : 0.25f; }, [](int32_t) { return 0.4f; }, 2, 1},
    {"same_edge_three_diameters", 12, 1.0f, 0.0f, [](int32_t k) { return 0.1f + 0.05f * static_cast<float>(k % 3); },
     [](int32_t) { return 0.2f; }, [](int32_t) { return 0.4f; }, 3, 1},
    {"repeats_out_of_order", 7, 2.0f, 7.0f,
     [](int32_t k) { return k == 1 || k == 3 || k == 6 ? 0.12f : k == 2 || k == 5 ? 0.18f : 0.2f; },
     [](int32_t) { return 0.21f; }, [](int32_t k) { return k % 2 ? 0.38f : 0.41f; }, 3, 2},
    {"every_aperture_and_section_differs", 50, 1.0f, 1.7f,
     [](int32_t k) { return 0.05f + 0.004f * static_cast<float>(k); },
     [](int32_t k) { return 0.15f + 0.002f * static_cast<float>(k); },
     [](int32_t k) { return 0.38f + 0.001f * static_cast<float>(k); }, 50, 49},
    {"one_aperture", 1, 1.0f, 4.0f, [](int32_t) { return 0.2f; }, [](int32_t) { return 0.2f; },
     [](int32_t) { return 1e6f; }, 1, 0},
};

// Lets the test framework print a design by its name instead of dumping the bytes of the
// structure.
void PrintTo(const Design& d, std::ostream* os) { *os << d.name; }

class PlannedSweep : public ::testing::TestWithParam<Design> {};

TEST_P(PlannedSweep, SharesWhatIsAlikeAndMatchesThePlainChainBitForBit) {
  const Design& design = GetParam();
  DesignState st = wr90(design.ntotal, design.pair, design.res1, 125.0f);
  ApertureArray d, edge, al;
  for (int32_t k = 1; k <= design.ntotal; ++k) {
    d(k) = design.d(k);
    edge(k) = design.edge(k);
    // The huge last length would change the response visibly if used, and would add a spacing to
    // the plan's count.
    al(k) = k < design.ntotal ? design.al(k) : 1e6f;  // al(ntotal) is not read
  }
  SweepPlan plan;
  plan_sweep(st, d, edge, al, plan);
  EXPECT_EQ(plan.apertures, design.apertures);
  EXPECT_EQ(plan.spacings, design.spacings);

  for (float f : {6.7f, 8.2f, 9.65f, 10.3f, 12.4f, 14.0f}) {
    SCOPED_TRACE(::testing::Message() << "f=" << f);
    FrequencyResponse planned, one;
    // The plan is made once and serves all six frequencies, so a value left over from the previous
    // frequency would show up as a difference.
    respond(plan, f, planned);
    // The reference writes x, so it gets its own copy and st stays as it was when planned.
    DesignState plain_st = st;
    const std::vector<uint32_t> want = bits_of(plain_respond(plain_st, d, edge, al, f));
    EXPECT_EQ(bits_of(planned), want);

    DesignState one_st = st;
    // The call without a plan must give the same bits and also leave the last edge distance in x,
    // as the reference does.
    respond(one_st, d, edge, al, f, one);
    EXPECT_EQ(bits_of(one), want);
    EXPECT_EQ(std::bit_cast<uint32_t>(one_st.blk3.x), std::bit_cast<uint32_t>(edge(design.ntotal)));
  }
}

// The design's name becomes part of the test name, so names must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Designs, PlannedSweep, ::testing::ValuesIn(kDesigns),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace brevantis
