// The physical dimensions of the coupler: guide height, wall thickness, edge
// distance, one or pair, and in the analysis function the design centre
// frequency, the spacing and every diameter.

#include "input/dimensional_data.hpp"

#include "input/analysis_frequency.hpp"
#include "input/derived_values.hpp"
#include "input/frequency_cautions.hpp"
#include "input/report_storage.hpp"
#include "state/guide_wavelength.hpp"
#include "state/popular_guides.hpp"
#include "text/menu_rounding.hpp"

namespace brevantis {

namespace {

void popular_guide_table(Dialogue& q) {
  q.ch.write(
      "(/,12X,'  Design Parameters for popular Rectangular Waveguide:',/,12X,"
      "'               Low    High   W/G     W/G    Common',/,12X,"
      "'     W/G       Freq   Freq  Width   Height   Wall',/,12X,"
      "'     Size      GHz    GHz    (A)     (B)     (T)',/,17X,45(1H-))");
  // Fields follow the order of the heading: low and high frequency with two decimals, then A, B
  // and T with three. The name passes through a seven-character text to fit the A7 field.
  for (const PopularGuide& g : kPopularGuides) {
    const FixedText<7> wgname(g.wgname);
    q.ch.write("(17X,A7,2(2X,F5.2),3(2X,F5.3,'\"'))",
               {wgname.view(), g.wgsize[0], g.wgsize[1], g.wgsize[2], g.wgsize[3], g.wgsize[4]});
  }
}

// The default goes in before the answer is judged, so zero or a negative number takes bdef. That
// default faces the same test against A: if bdef is not below A, the error repeats until a smaller
// positive height is typed.
void guide_height(Dialogue& q) {
  Blk3& g = q.st.blk3;
  for (;;) {
    q.ch.prompt("(14X,'-Height of Waveguide    (B), Inches = ')");
    const float answer = q.number();
    g.b = q.st.blk8.bdef;
    if (answer > 0.0f) g.b = answer;
    if (g.b < g.a) return;
    q.ch.write(
        "(//,6X,'ERROR: Waveguide Height (B =',F8.3,' Inches) must be less',/,13X,"
        "'than Waveguide Width (A =',F8.3,' Inches).',/,9X,'Please re-enter Waveguide Height:')",
        {g.b, g.a});
  }
}

// Works as guide_height does, with tdef as the fallback. Equality is refused: with A = 0.9, a wall
// of 0.9 is asked again.
void wall_thickness(Dialogue& q) {
  Blk3& g = q.st.blk3;
  for (;;) {
    q.ch.prompt("(14X,'-Common Wall Thickness  (T), Inches = ')");
    const float answer = q.number();
    g.t = q.st.blk8.tdef;
    if (answer > 0.0f) g.t = answer;
    if (g.t < g.a) return;
    q.ch.write(
        "(//,6X,'ERROR: Thickness of common wall (T) must be less',/,13X,"
        "'than Waveguide Width (A =',F7.3,' Inches).',/,9X,'Please re-enter Common Wall Thickness:')",
        {g.a});
  }
}

// The edge distance for best coupling flatness in a wall of no thickness:
// tan(pi*xs/a) is the guide wavelength at fg0 over 2a. It becomes the default.
void suggest_edge_distance(Dialogue& q) {
  DesignState& st = q.st;
  const float xs = suggested_edge_distance(st);
  q.ch.write(
      "(14X,'-When T=0, Edge Distance to Hole (X)',/,15X,'for best coupling flatness is near =',F8.4,"
      "' Inches.')",
      {xs});
  // Overwriting xdef makes a zero answer in edge_distance take the suggestion, so this has to run
  // before that question.
  st.blk3.x = xs;
  st.blk8.xdef = xs;
}

void edge_distance(Dialogue& q) {
  Blk3& g = q.st.blk3;
  for (;;) {
    q.ch.prompt("(14X,'-Edge Distance to Hole  (X), Inches = ')");
    const float answer = q.number();
    g.x = q.st.blk8.xdef;
    if (answer > 0.0f) g.x = answer;
    // The bound is half of A: with A = 0.9, a distance of 0.45 is refused and 0.44 accepted.
    const float half_width = g.a / 2.0f;
    if (g.x < half_width) return;
    q.ch.write(
        "(//,6X,'ERROR: Dimensional Synthesis of your Coupler requires',/,13X,"
        "'edge distance to coupling hole to be less than',/,13X,"
        "'half the Waveguide Width (A/2.0 =',F7.3,' Inches).',/,9X,'Please re-enter Edge Distance to Hole:')",
        {half_width});
  }
}

// One aperture at each position, or a pair; the answer is compared as read.
// -686 is taken as the aperture factor itself, with the label "two".
void one_or_pair(Dialogue& q) {
  Blk3& g = q.st.blk3;
  q.ch.prompt("(14X,'-One(=1) or Pair(=2*) of Holes/Array= ')");
  const float answer = q.number();
  // The pair is in place before the answer is looked at, so anything but 1, 2 or -686 leaves it: 0
  // and 3 both give 2.0 with the label "two".
  g.pair = 2.0f;
  q.st.blk5.pair1 = "two";
  if (answer == -686.0f) g.pair = -686.0f;
  if (answer == 1.0f || answer == 2.0f) g.pair = answer;
  if (g.pair == 1.0f) q.st.blk5.pair1 = "one";
}

// The design centre frequency of a coupler under analysis, and the quarter
// wavelength spacing that follows from it.
void design_centre(Dialogue& q) {
  DesignState& st = q.st;
  for (;;) {
    // Set on every pass, so a zero or negative answer means 10 GHz. Where the TE10 cut-off is 10
    // GHz or more that default is refused too, and a higher figure has to be typed.
    st.blk7.fg0def = 10.0f;
    st.blk1.lg0 = 0;
    q.ch.prompt("(14X,'-Design Center Frequency(Fo), GHz   = ')");
    const float answer = q.number();
    st.blk1.fg0 = st.blk7.fg0def;
    if (answer > 0.0f) st.blk1.fg0 = answer;
    // A guide wavelength is real only above cut-off, so analysis_centre must not be reached with
    // fg0 at or below fc10.
    if (st.blk1.fg0 > st.blk1.fc10) break;
    q.ch.write(
        "(//,6X,'ERROR : Cannot Analyze Coupler when Design Center Frequency',/,14X,"
        "'is BELOW TE10 Cutoff Frequency (= ',F8.4,'GHz).',//,9X,'Please re-enter Design Center Frequency:')",
        {st.blk1.fc10});
  }
  // qwave is printed next and is the default spacing in typed_apertures, which therefore has to
  // come later.
  analysis_centre(st.blk1, q.dv.qwave);
  q.ch.write("(14X,'-Quarter Wavelength Hole Spacing    = ',F7.4,'\"')", {q.dv.qwave});
}

// The spacing and the diameter of every aperture, typed by the user.
void typed_apertures(Dialogue& q) {
  DesignState& st = q.st;
  DriverVars& dv = q.dv;
  const int32_t ntotal = st.blk3.ntotal;
  // A single aperture has no neighbour: the spacing question and the spacing test are both skipped
  // and zero stands.
  float spacing = 0.0f;
  if (ntotal != 1) {
    q.ch.prompt("(14X,'-Longitudinal Hole Spacing (L), In. = ')");
    const float answer = q.number();
    spacing = dv.qwave;
    if (answer > 0.0f) spacing = answer;
  }
  q.ch.write("(14X,'-Enter Aperture Dimensions (Inches):')");
  const float x = st.blk3.x;
  for (int32_t i = 1; i <= ntotal; ++i) {
    dv.edge(i) = x;
    dv.al(i) = spacing;
    for (;;) {
      q.ch.prompt("(19X,'* Diameter of Hole # ',I2,' = ')", {i});
      dv.dia(i) = q.number();
      const float half = dv.dia(i) / 2.0f;
      // The tests are negated so that a value that is not a number fails them as well and the
      // question is repeated. Equality fails too: with X = 0.25, a diameter of 0.5 is refused by
      // the edge test and 0.49 passes it.
      if (!(dv.dia(i) > 0.0f)) {
        q.ch.write(
            "(//,6X,'ERROR DETECTED: Enter Hole Diameters that are non-zero',/,22X,"
            "'and are positive numbers.',//,14X,'Re-enter Aperture Dimensions for:')");
      } else if (!(half < x)) {
        q.ch.write(
            "(//,6X,'ERROR DETECTED: Hole Diameters must be less than ',F9.4,' Inches',/,23X,"
            "'to prevent breakout at Width of Waveguide.',//,6X,'Re-enter Aperture Dimension for:')",
            {2.0f * x});
      } else if (ntotal != 1 && !(half < spacing)) {
        q.ch.write(
            "(//,6X,'ERROR DETECTED: Hole Diameter must be less than ',F9.4,'Inches',/,23X,"
            "'to prevent overlap in longitudinal hole spacings.',//,6X,'Re-enter Aperture Dimension for:')",
            {2.0f * spacing});
      } else {
        break;
      }
    }
  }
  // The last aperture has no next one to be spaced from: four apertures keep three spacings, and
  // al(4) is 0.
  dv.al(ntotal) = 0;
}

}  // namespace

void dimensional_data(Dialogue& q, bool from_table) {
  DesignState& st = q.st;
  const Blk4& sel = st.blk4;
  const bool analysis = sel.ifunc == 1;

  if (from_table) {
    popular_guide_table(q);
    q.ch.write("(/,9X,'Please enter the following DIMENSIONAL DATA:')");
  }
  // B must be settled before the cut-offs, which divide by it. A must already be set on entry,
  // since the height, wall and edge answers are all checked against it.
  guide_height(q);
  const float te01 = te01_cutoff(st.blk3.b);
  const float te11 = te11_cutoff(st.blk3.a, st.blk3.b);
  if (st.blk1.fg2 > te01 || st.blk1.fg2 > te11) higher_mode_caution(q, te01, te11);
  wall_thickness(q);
  if (!analysis) suggest_edge_distance(q);
  if (!(analysis && sel.isubop == 2)) edge_distance(q);
  one_or_pair(q);

  if (!analysis) {
    store_dimensional_report(q);
    return;
  }
  // This path returns before design_centre, so the default centre frequency and lg0, which that
  // function would reset, are reset here ahead of the frequency questions.
  if (sel.iop == 2 && sel.isubop == 2) {
    st.blk7.fg0def = 10.0f;
    st.blk1.lg0 = 0;
    analysis_frequencies(q);
    store_frequency_report(q);
    return;
  }
  design_centre(q);
  if (sel.isubop == 2) {
    store_dimensional_report(q);
    return;
  }
  typed_apertures(q);
  if (sel.iop == 2) {
    analysis_frequencies(q);
    store_frequency_report(q);
  } else {
    store_dimensional_report(q);
  }
}

}  // namespace brevantis
