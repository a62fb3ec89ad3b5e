// The electrical design data of a synthesis: coupling law, configuration,
// aperture counts, coupling factor, guide width, band and spacing correction.

#include "input/design_data.hpp"

#include <cmath>

#include "input/derived_values.hpp"
#include "input/frequency_cautions.hpp"
#include "state/guide_wavelength.hpp"

namespace brevantis {

namespace {

// Apertures in each array. A default above the limit is refused like a
// typed value, so the composite never exceeds narry apertures.
void apertures_per_array(Dialogue& q) {
  // Stores the count in nholes, which must be settled before number_of_arrays runs, because the
  // limit there depends on it.
  Blk3& g = q.st.blk3;
  for (;;) {
    q.ch.prompt("(14X,'-Number of Apertures in each Array  = ')");
    q.st.blk5.config1 = "superimposed";
    g.nholes = q.st.blk7.nholesdef;
    const int32_t k = q.menu();
    // A reply below 2 leaves the default in place, as one aperture cannot form an array to be
    // superimposed.
    if (k >= 2 && k <= 33) g.nholes = k;
    if (k <= 33 && g.nholes <= 33) return;
    q.ch.write(
        "(//,9X,'ERROR: Maximum number of Apertures for the lowest level',/,16X,"
        "'Superimposed Array = 34 holes.',//,9X,'Please re-enter number of holes in each array:')");
  }
}

// Number of arrays; a default above the limit is refused like a typed value.
void number_of_arrays(Dialogue& q) {
  Blk3& g = q.st.blk3;
  for (;;) {
    q.ch.prompt("(14X,'-Number of Arrays to be Superimposed= ')");
    // The limit follows from the array size: 10 apertures shift by 5, so 9 arrays give 10 + 8 * 5
    // = 50 and a tenth would pass the limit.
    const int32_t mmax = max_arrays(g.nholes);
    g.marrys = q.st.blk7.marrysdef;
    const int32_t k = q.menu();
    if (k >= 2 && k <= mmax) g.marrys = k;
    // A reply below 2 falls back on the default, which may itself be too large for this array
    // size; hence both values are tested.
    if (k <= mmax && g.marrys <= mmax) return;
    q.ch.write(
        "(//,9X,'ERROR: For',I3,' Apertures in each array, the maximum',/,16X,"
        "'number of arrays to be superimposed cannot exceed',I3,'.',/,9X,"
        "'Please re-enter number of arrays to be superimposed:')",
        {g.nholes, mmax});
  }
}

void coupling_factor(Dialogue& q) {
  // The sign is dropped, so -20 and 20 dB mean the same coupling. Zero selects the default, which
  // the defaults reader has made positive.
  const float answer = std::fabs(q.number());
  q.dv.coup = q.st.blk7.coupdef;
  if (answer > 0.0f) q.dv.coup = answer;
  // Only a caution: the value is kept and the dialogue goes on.
  if (q.dv.coup > 200.0f) {
    q.ch.write(
        "(//,6X,'CAUTION: Coupling value entered is so weak that electrical',/,15X,"
        "'and dimensional synthesis is impractical.',/,15X,'Proceed with Coupler design at your own risk.')");
  }
}

// Lowest operating frequency, with its checks; sets fg1.
void lowest_frequency(Dialogue& q, float te20) {
  Blk1& w = q.st.blk1;
  for (;;) {
    q.ch.write("(14X,'-Waveguide`s TE10 Cut-off Frequency = ',F6.3,' GHz')", {w.fc10});
    q.ch.prompt("(14X,'-Lowest  Operating Frequency, GHz   = ')");
    const float answer = q.number();
    w.fg1 = q.st.blk7.fg1def;
    if (answer > 0.0f) w.fg1 = answer;
    // The lowest frequency must lie strictly above cut-off, because design_data takes its guide
    // wavelength next and a wave at or below cut-off has none.
    if (!(w.fg1 > w.fc10)) {
      q.ch.write(
          "(//,6X,'ERROR: Cannot Synthesize Coupler when Lowest Operating',/,13X,"
          "'Frequency is BELOW TE10 Cutoff Frequency (= ',F8.4,'GHz).',//,9X,"
          "'Please re-enter Lowest Operating Frequency:')",
          {w.fc10});
      continue;
    }
    if (w.fg1 < te20) return;
    if (accept_past_te20(q, te20)) return;
    q.ch.write("(6X,'Please re-enter Lowest ',A9,' Frequency:')", {q.oper.view()});
  }
}

// Highest operating frequency, spacing, correction and design centre, asked
// again until the band's top is accepted.
void highest_frequency_and_spacing(Dialogue& q, float te20) {
  // fg1 and lg1 must be set before this runs. Each refusal at the end asks for both the frequency
  // and the correction again, and the spacing is then worked out afresh.
  Blk1& w = q.st.blk1;
  for (;;) {
    for (;;) {
      q.ch.write("(14X,'-Waveguide`s TE20 Cut-off Frequency = ',F6.3,' GHz')", {te20});
      q.ch.prompt("(14X,'-Highest Operating Frequency, GHz   = ')");
      const float answer = q.number();
      w.fg2 = q.st.blk7.fg2def;
      if (answer > 0.0f) w.fg2 = answer;
      // A top equal to the bottom is refused as well. Since fg1 already lies above the TE10
      // cut-off, an accepted fg2 does too.
      if (w.fg2 > w.fg1) break;
      q.ch.write(
          "(//,6X,'ERROR: Cannot Synthesize Coupler when Highest',' Operating Frequency',/,13X,"
          "'is BELOW Lowest Operating ','Frequency (= ',F9.4,'GHz).',//,9X,"
          "'Please re-enter Highest Operating Frequency:')",
          {w.fg1});
    }

    q.ch.write(
        "(/,14X,'-Select the longitudnal spacing correction:',/,17X,' *1 = Use the recommended 6.25%. ',/,"
        "17X,'  2 = No correction applied. ',/,17X,'  3 = User enters value.')");
    q.ch.prompt("(14X,' Spacing correction selected = ')");
    const int32_t k = q.menu();
    // Replies other than 2 and 3 keep the recommended percentage.
    float pval = 6.25f;
    if (k == 2) pval = 0.0f;
    if (k == 3) {
      q.ch.prompt("(/,14X,'-Enter londitudnal spacing correction +/- %): ')");
      // The sign counts here: -10 shortens a spacing of 0.429 to 0.3861, and +10 lengthens it to
      // 0.4719.
      pval = q.number();
    }
    // Stores the spacing, lg0 and the design centre before the TE20 check; a second pass
    // overwrites them.
    band_spacing(w, q.dv.qwave, pval);

    if (w.fg2 < te20) return;
    if (accept_past_te20(q, te20)) return;
    q.ch.write("(6X,'Please re-enter Highest ',A9,' Frequency:')", {q.oper.view()});
  }
}

}  // namespace

// Sets n and ntotal to the same number, as a single array is the whole coupler. The default passes
// through the same limit as a typed value, which keeps the count within the aperture arrays.
void number_of_elements(Dialogue& q) {
  for (;;) {
    q.ch.prompt("(14X,'-Number of Coupling Elements  (N)   = ')");
    const int32_t k = q.menu();
    q.st.blk2.n = q.st.blk7.ndef;
    if (k > 0) q.st.blk2.n = k;
    q.st.blk3.ntotal = q.st.blk2.n;
    if (q.st.blk2.n <= kMaxApertures) return;
    q.ch.write(
        "(//,6X,'ERROR: Number of Coupling Sections entered ( N =',I5,')',/,14X,"
        "'exceeds 50. Re-enter a value that is less than 51:')",
        {q.st.blk2.n});
  }
}

void guide_width(Dialogue& q) {
  DesignState& st = q.st;
  q.ch.prompt("(14X,'-Width  of Waveguide    (A), Inches = ')");
  const float answer = q.number();
  // Sets the width together with lc10 and fc10, which the lines below and the frequency questions
  // read.
  set_guide_width(st, answer > 0.0f ? answer : st.blk7.adef);
  const float fg0def = st.blk7.fg0def;
  if (fg0def > 0.0f) {
    // A design centre at or below the cut-off has no guide wavelength: no
    // spacing follows from it.
    q.dv.qwave = fg0def > st.blk1.fc10 ? guide_wavelength(fg0def, st.blk1.lc10) / 4.0f : 0.0f;
  }
  // Clears the band of an earlier design, whose wavelengths belonged to the old width. The caller
  // must set the band again before using it.
  st.blk1.fg1 = 0;
  st.blk1.fg2 = 0;
  st.blk1.lg1 = 0;
  st.blk1.lg2 = 0;
}

// Asks the questions in the order their results depend on one another: aperture counts, coupling,
// guide width, then the band. The answers stay in the shared state, and later questions read them
// from there.
void design_data(Dialogue& q) {
  DesignState& st = q.st;
  q.ch.write("(/,9X,'Please enter the following Design Data:')");
  st.blk5.syn = "Synthesis";
  q.oper = "Operating";
  // Preset so that a reply other than 1 or 2 leaves the Chebyschev choice.
  q.dv.icvcc = 1;

  q.ch.write(
      "(14X,'-Select an Array TYPE for your Coupler:',/,19X,'*1 = Chebyschev Array.',/,20X,"
      "'2 = Binomial Array.')");
  q.ch.prompt("(15X,'Array TYPE selected for your Coupler= ')");
  int32_t k = q.menu();
  if (k == 1 || k == 2) q.dv.icvcc = k;
  st.blk5.type9 = q.dv.icvcc == 2 ? "Binomial" : "Chebyschev";

  q.ch.write(
      "(14X,'-Select an Array CONFIGURATION for your Coupler:',/,19X,"
      "'*1 = One Array of Coupling Apertures.',/,20X,'2 = Superimposed Array of Apertures.')");
  q.ch.prompt("(15X,'Array CONFIGURATION of Coupler selected  = ')");
  k = q.menu();
  st.blk4.iconfig = (k == 1 || k == 2) ? k : 1;

  if (st.blk4.iconfig != 1) {
    apertures_per_array(q);
    number_of_arrays(q);
    // Each further array adds half an array, rounded up: 10 apertures in 3 arrays give 10 + 2 * 5
    // = 20.
    st.blk3.ntotal = composite_total(st.blk3.nholes, st.blk3.marrys);
    q.ch.write("(14X,'-Total Apertures in Composite Array = ',I2)", {st.blk3.ntotal});
    // For superimposed arrays n is the size of one array, while ntotal counts the whole composite.
    st.blk2.n = st.blk3.nholes;
  }

  q.ch.prompt("(14X,'-Midband Coupling Factor (Co), dB   = ')");
  coupling_factor(q);

  // Only a single array is asked for its number of elements; asking it of a superimposed one would
  // overwrite the composite total.
  if (st.blk4.iconfig != 2) {
    st.blk5.config1 = "single-line";
    number_of_elements(q);
  }
  guide_width(q);
  const float te20 = te20_cutoff(st.blk3.a);

  lowest_frequency(q, te20);
  // band_spacing combines lg1 with lg2, so lg1 has to be stored before the highest frequency is
  // asked.
  st.blk1.lg1 = guide_wavelength(st.blk1.fg1, st.blk1.lc10);
  highest_frequency_and_spacing(q, te20);
}

}  // namespace brevantis
