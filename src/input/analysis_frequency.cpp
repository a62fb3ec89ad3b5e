// The frequency sweep and the wall material of a frequency analysis.

#include "input/analysis_frequency.hpp"

#include "input/derived_values.hpp"
#include "input/frequency_cautions.hpp"

namespace brevantis {

namespace {

// Loops until a start frequency is accepted and leaves it in fstart. It needs fc10 and the TE20
// cut-off of the current guide. A start below TE20 passes at once, and one at or above it passes
// only if accept_past_te20 returns true.
void start_frequency(Dialogue& q, float te20) {
  DesignState& st = q.st;
  for (;;) {
    q.ch.write("(14X,'-Waveguide`s TE10 Cut-off Freq = ',F6.3,' GHz')", {st.blk1.fc10});
    q.ch.prompt("(14X,'-Analysis Start Frequency, GHz = ')");
    // The default is put back on each pass, so a refused answer does not linger when the next
    // reply is zero or negative.
    st.blk2.fstart = st.blk8.fstartdef;
    const float answer = q.number();
    if (answer > 0.0f) st.blk2.fstart = answer;
    // A start equal to the cut-off is refused too, since the test asks for a value strictly above
    // fc10.
    if (!(st.blk2.fstart > st.blk1.fc10)) {
      q.ch.write(
          "(//,6X,'ERROR: Cannot Analyze Coupler Response when Analysis',/,13X,"
          "'Frequency Starts BELOW TE10 Cutoff Frequency (=',F8.4,'GHz)',//,9X,"
          "'Please re-enter Analysis Start Frequency:')",
          {st.blk1.fc10});
      continue;
    }
    if (st.blk2.fstart < te20) return;
    if (accept_past_te20(q, te20)) return;
    q.ch.write("(6X,'Please re-enter Lowest ',A9,' Frequency:')", {q.oper.view()});
  }
}

void stop_frequency(Dialogue& q, float te20) {
  DesignState& st = q.st;
  for (;;) {
    q.ch.write("(14X,'-Waveguide`s TE20 Cut-off Freq = ',F6.3,' GHz')", {te20});
    q.ch.prompt("(14X,'-Analysis Stop  Frequency, GHz = ')");
    st.blk2.fstop = st.blk8.fstopdef;
    const float answer = q.number();
    if (answer > 0.0f) st.blk2.fstop = answer;
    // A stop below the start is raised to the start without a message: start 9.0 and stop 8.0 give
    // a sweep at 9.0 alone.
    if (st.blk2.fstart > st.blk2.fstop) st.blk2.fstop = st.blk2.fstart;
    if (st.blk2.fstop < te20) return;
    if (accept_past_te20(q, te20)) return;
    q.ch.write("(6X,'Please re-enter Highest ',A9,' Frequency:')", {q.oper.view()});
  }
}

void material(Dialogue& q) {
  Blk2& m = q.st.blk2;
  q.ch.write("(/,9X,'Please enter Material Parameters for your Coupler:')");
  q.ch.write(
      "(14X,'-Conductor Resistivity(RES), Micro-Ohm-cm:',/,18X,'1 = Silver-plated (RES=1.6)',/,18X,"
      "'2 = Copper        (RES=1.7)',/,18X,'3 = Gold-plated   (RES=2.5)',/,17X,"
      "'*4 = 6061 Aluminum (RES=4.0)',/,18X,'5 = Brass         (RES=7.0)',/,18X,"
      "'6 = Steel         (RES=11.8)')");
  q.ch.prompt("(15X,'Conductor Resistivity selected = ')");
  int32_t k = q.menu();
  // Menu numbers count from 1 and the table from 0. A reply outside 1 to 6 takes the fourth entry,
  // the starred choice of the menu.
  const float res1 = k >= 1 && k <= 6 ? ro[static_cast<std::size_t>(k - 1)] : ro[3];

  q.ch.write(
      "(14X,'-RMS Surface Roughness (SR),Micro-Inches:',/,18X,'1 = 250 micro-inch (Milling)',/,17X,"
      "'*2 = 125 micro-inch (Extrusion)',/,18X,'3 =  63 micro-inch (Grinding)',/,18X,"
      "'4 =  32 micro-inch (Polished)')");
  q.ch.prompt("(15X,'RMS Surface Roughness selected = ')");
  k = q.menu();
  const float sr1 = k >= 1 && k <= 4 ? rough[static_cast<std::size_t>(k - 1)] : rough[1];
  set_wall_material(m, res1, sr1);
}

}  // namespace

void analysis_frequencies(Dialogue& q) {
  DesignState& st = q.st;
  q.ch.write("(/,9X,'Please enter a Frequency Range for Coupler Response:')");
  st.blk5.syn = "Analysis ";
  q.oper = "Analysis ";

  // The guide's width, height and TE10 cut-off must already be in the state, as no question here
  // sets them.
  const float te20 = te20_cutoff(st.blk3.a);
  start_frequency(q, te20);
  stop_frequency(q, te20);

  const float te01 = te01_cutoff(st.blk3.b);
  const float te11 = te11_cutoff(st.blk3.a, st.blk3.b);
  // Passing either cut-off only brings the caution: the stop frequency stands and the dialogue
  // goes on to the step.
  if (st.blk2.fstop > te01 || st.blk2.fstop > te11) higher_mode_caution(q, te01, te11);

  q.ch.prompt("(14X,'-Analysis Step  Frequency, GHz = ')");
  st.blk2.fstep = st.blk8.fstepdef;
  const float answer = q.number();
  if (answer > 0.0f) st.blk2.fstep = answer;

  material(q);

  // With ifunc 1 the type and configuration labels are overwritten; otherwise they keep what an
  // earlier step stored.
  if (st.blk4.ifunc == 1) {
    st.blk5.type9 = "User-input";
    st.blk5.config1 = " User-input";
  }
}

}  // namespace brevantis
