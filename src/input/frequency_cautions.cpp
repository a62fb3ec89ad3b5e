/*
 * Prints the cautions about higher guide modes and works out the cut-offs for the TE01 and TE11
 * one. The TE20 caution hands the user's decision back to the caller, while the other only warns
 * and the dialogue goes on.
 */
#include "input/frequency_cautions.hpp"

#include <cmath>

#include "state/constants.hpp"

namespace brevantis {

bool accept_past_te20(Dialogue& q, float te20) {
  q.ch.write(
      "(//,6X,'CAUTION: Brevantis`s ',A9,' requires ',A9,' Frequencies to',/,15X,"
      "'be below TE20 Cut-off Frequency ( = ',F6.2,' GHz).')",
      {q.st.blk5.syn.view(), q.oper.view(), te20});
  q.ch.write("('Enter 1 if you wish to operate past the TE20 cutoff: ')");
  return q.number() == 1.0f;
}

void higher_mode_caution(Dialogue& q, float te01, float te11) {
  q.ch.write(
      "(//,6X,'CAUTION: Brevantis`s ',A9,' requires ',A9,' Frequencies to be',/,15X,"
      "'above TE10 cut-off ( =',F6.2,' GHz) and below',/,15X,'TE11 cut-off ( =',F6.2,"
      "' GHz) frequencies.',/,15X,'Proceed with the Coupler`s design at your own risk.')",
      {q.st.blk5.syn.view(), q.oper.view(), te01, te11});
}

float te01_cutoff(float b) { return speed * 0.5f / b; }

// The width term only adds, so this lies above te01_cutoff(b): for a = 2b it is about 1.118 times
// as high.
float te11_cutoff(float a, float b) {
  return speed * 0.5f * std::sqrt(1.0f / (a * a) + 1.0f / (b * b));
}

}  // namespace brevantis
