// The defaults file: 21 records read once at start-up. Each numeric record
// holds its number in its first 13 columns (the rest may be a comment); each
// name record holds a name in its first 20 columns.

#include "input/defaults_file.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "state/constants.hpp"
#include "text/input_file.hpp"
#include "text/menu_rounding.hpp"
#include "text/name_rule.hpp"
#include "text/number_rule.hpp"

namespace brevantis {

namespace {

constexpr const char* kEndOfFileMessage =
    "(///,6X,'ERROR detected in default value data file: Brevantis.DEF for',/,12X,"
    "'Waveguide Topwall Coupler. End-of-File reached when',/,12X,"
    "'reading entry for Variable: ',A11)";
constexpr const char* kFixEntryMessage =
    "(///,6X,'ERROR detected in default value data file: Brevantis.DEF for',/,12X,"
    "'Waveguide Topwall Coupler. Fix data entry in Brevantis.DEF',/,12X,"
    "'for Variable: ',A11)";

// Reads the records in order; the first fault ends the reading.
class DefaultsReader {
 public:
  explicit DefaultsReader(Dialogue& q)
      : q_(q), file_(4, kDefaultsFileName, InputFile::Missing::fault, "tcinput",
              std::max(kNumberColumns, kNameColumns)) {
    q_.ch.note_input_file(file_.identity());
  }

  // The record's line, or nothing at the end of the file. `label` is the
  // entry's label, as the fault messages show it.
  std::optional<std::string> record(std::string_view label) {
    var_ = label;
    auto line = file_.next_line();
    if (!line) fault(kEndOfFileMessage);
    return line;
  }
  // The record read by the number rule, or nothing after a fault.
  std::optional<float> number(std::string_view label) {
    auto line = record(label);
    if (!line) return std::nullopt;
    auto value = read_number_field(*line);
    if (!value) fault(kFixEntryMessage);
    return value;
  }
  // The record read by the file-name rule; a blank name is faulty.
  std::optional<FixedText<20>> name(std::string_view label) {
    auto line = record(label);
    if (!line) return std::nullopt;
    FixedText<20> value = read_name_field(*line);
    if (value.all_blank()) {
      fault(kFixEntryMessage);
      return std::nullopt;
    }
    return value;
  }
  // A failed test of the record just read.
  bool refuse() {
    fault(kFixEntryMessage);
    return false;
  }
  bool failed() const { return failed_; }
  void close() { file_.close(); }

 private:
  void fault(const char* message) {
    failed_ = true;
    q_.st.blk4.iselect = -1;
    q_.ch.write(message, {var_.view()});
  }

  Dialogue& q_;
  InputFile file_;
  FixedText<20> var_;
  bool failed_ = false;
};

// A count record: the nearest whole number, halves away from zero.
int32_t whole(float v) { return menu_round(v); }

}  // namespace

bool read_defaults_file(Dialogue& q) {
  DesignState& st = q.st;
  DefaultsReader in(q);
  st.blk4.iconfig = 1;

  if (!in.record("1st line.")) return false;

  auto v = in.number("\"COUP\".");
  if (!v) return false;
  st.blk7.coupdef = std::fabs(*v);
  if (st.blk7.coupdef == 0.0f) return in.refuse();
  q.dv.coup = 0;

  if (!(v = in.number("\"N\"."))) return false;
  st.blk2.n = whole(*v);
  st.blk7.ndef = st.blk2.n;
  if (st.blk7.ndef <= 0) return in.refuse();

  if (!(v = in.number("\"HOLES\"."))) return false;
  st.blk3.nholes = whole(*v);
  st.blk7.nholesdef = st.blk3.nholes;
  if (st.blk7.nholesdef < 2 || st.blk7.nholesdef > 34) return in.refuse();

  if (!(v = in.number("\"ARRAYS\"."))) return false;
  st.blk3.marrys = whole(*v);
  st.blk7.marrysdef = st.blk3.marrys;
  if (st.blk7.marrysdef < 2 || st.blk7.marrysdef > narry) return in.refuse();

  if (!(v = in.number("\"PAIRS\"."))) return false;
  st.blk3.pair = static_cast<float>(whole(*v));
  if (st.blk3.pair < 1.0f || st.blk3.pair > 2.0f) return in.refuse();
  st.blk5.pair1 = st.blk3.pair == 2.0f ? "two" : "one";

  if (!(v = in.number("\"A\"."))) return false;
  st.blk3.a = *v;
  st.blk7.adef = st.blk3.a;
  if (st.blk7.adef <= 0.0f) return in.refuse();
  st.blk1.lc10 = 2.0f * st.blk3.a;
  st.blk1.fc10 = speed / st.blk1.lc10;

  if (!(v = in.number("\"Flow\"."))) return false;
  st.blk7.fg1def = *v;
  if (st.blk7.fg1def <= 0.0f || !(st.blk7.fg1def > st.blk1.fc10)) return in.refuse();

  if (!(v = in.number("\"Fo\"."))) return false;
  st.blk7.fg0def = *v;
  if (st.blk7.fg0def <= 0.0f) return in.refuse();
  st.blk1.fg0 = 0;

  if (!(v = in.number("\"Fhigh\"."))) return false;
  st.blk7.fg2def = *v;
  if (st.blk7.fg2def <= 0.0f || !(st.blk7.fg2def > st.blk7.fg1def)) return in.refuse();
  st.blk1.fg1 = 0;
  st.blk1.fg2 = 0;

  if (!(v = in.number("\"B\"."))) return false;
  st.blk3.b = *v;
  st.blk8.bdef = st.blk3.b;
  if (st.blk8.bdef <= 0.0f) return in.refuse();

  if (!(v = in.number("\"T\"."))) return false;
  st.blk8.tdef = *v;
  if (st.blk8.tdef < 0.0f) return in.refuse();

  if (!(v = in.number("\"X\"."))) return false;
  st.blk8.xdef = *v;
  if (st.blk8.xdef <= 0.0f) return in.refuse();

  if (!(v = in.number("\"Fstart\"."))) return false;
  st.blk2.fstart = *v;
  st.blk8.fstartdef = st.blk2.fstart;
  if (st.blk8.fstartdef <= 0.0f || !(st.blk8.fstartdef > st.blk1.fc10)) return in.refuse();

  if (!(v = in.number("\"Fstop\"."))) return false;
  st.blk2.fstop = *v;
  st.blk8.fstopdef = st.blk2.fstop;
  if (st.blk8.fstopdef <= 0.0f || st.blk2.fstart > st.blk2.fstop) return in.refuse();

  if (!(v = in.number("\"Fstep\"."))) return false;
  st.blk2.fstep = *v;
  st.blk8.fstepdef = st.blk2.fstep;
  if (st.blk8.fstepdef <= 0.0f) return in.refuse();

  if (!(v = in.number("\"RES\"."))) return false;
  st.blk8.resdef = *v;
  if (st.blk8.resdef < 0.0f) return in.refuse();

  if (!(v = in.number("\"SR\"."))) return false;
  st.blk8.srdef = *v;
  if (st.blk8.srdef < 0.0f) return in.refuse();

  auto name = in.name("\"FN.DAT\".");
  if (!name) return false;
  st.blk5.fn = *name;
  if (!(name = in.name("\"FN.FRE\"."))) return false;
  st.blk5.fn1 = *name;
  if (!(name = in.name("\"HolesDEMO.DAT\""))) return false;
  st.blk5.fn2 = *name;

  in.close();
  return true;
}

}  // namespace brevantis
