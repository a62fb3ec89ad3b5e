#include "input/report_storage.hpp"

#include <optional>

namespace brevantis {

namespace {

constexpr const char* kDimensionalAdvice =
    "(6X,'-Enter FILENAME (up to 20 characters) for Dimensional Synthesis storage:',/,10X,"
    "'-Enter: Filename.xls for storage in a spreadsheet',/,10X,"
    "'-Enter: Filename.doc for storage in a word processor',/,10X,"
    "'-Enter: Filename.txt for storage as a text document')";
constexpr const char* kFrequencyAdvice =
    "(6X,'-Enter FILENAME (up to 20 characters) for Frequency Analysis storage:',/,10X,"
    "'-Enter: Filename.xls for storage in a spreadsheet',/,10X,"
    "'-Enter: Filename.doc for storage in a word processor',/,10X,"
    "'-Enter: Filename.txt for storage as a text document')";

// The program's own name is refused as a report name, and so is any name of
// a file the run has read (the defaults file, the aperture dimension file):
// a report stored there would destroy it.
bool refused_name(const Channels& ch, const FixedText<20>& name) {
  return name.trimmed() == "Brevantis.EXE" || name.trimmed() == "brevantis.exe" || ch.is_input_file(name.view());
}

bool storage_desired(Dialogue& q) {
  q.ch.prompt("(/,9X,'Is Output Data STORAGE desired?(1=Yes)= ')");
  return q.menu() == 1;
}

// Asks the report name into `name` until it is not refused. An empty answer
// keeps `name` as it stands, or takes `empty_answer` when there is one.
void ask_report_name(Dialogue& q, const char* advice, FixedText<20>& name,
                     const std::optional<FixedText<20>>& empty_answer) {
  for (;;) {
    q.ch.write(advice);
    q.ch.prompt("(11X,'Enter your FILENAME for Output Data Storage: ')");
    const FixedText<20> answer = q.name();
    if (empty_answer) name = *empty_answer;
    if (!answer.all_blank()) name = answer;
    if (!refused_name(q.ch, name)) return;
    q.ch.write("(//,6X,'ERROR: User filename cannot be ',A20,'.',/,13X,'Please re-enter another Filename.')",
               {name.view()});
  }
}

}  // namespace

void store_dimensional_report(Dialogue& q) {
  DesignState& st = q.st;
  st.blk2.istore = 0;
  if (!storage_desired(q)) return;
  ask_report_name(q, kDimensionalAdvice, st.blk5.fn, std::nullopt);
  st.blk2.istore = 1;
  q.ch.open_report(1, st.blk5.fn.view());
}

void store_frequency_report(Dialogue& q) {
  DesignState& st = q.st;
  st.blk2.istor1 = 0;
  if (!storage_desired(q)) return;
  ask_report_name(q, kFrequencyAdvice, st.blk5.fn1, FixedText<20>("BrevantisFA.DAT"));
  st.blk2.istor1 = 1;
  q.ch.open_report(2, st.blk5.fn1.view());
}

}  // namespace brevantis
