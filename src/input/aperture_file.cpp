// The user's aperture dimension file: a title, the number of apertures N,
// then for each aperture its diameter, edge distance and spacing in free
// form, then the design centre frequency.

#include "input/aperture_file.hpp"

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "text/fatal_fault.hpp"
#include "text/input_file.hpp"
#include "text/menu_rounding.hpp"
#include "text/number_rule.hpp"

namespace brevantis {

namespace {

// A dimension must be a positive length; an infinite or not-a-number one
// would give the aperture model nothing to work with.
bool usable(float length) { return length > 0.0f && std::isfinite(length); }

enum class FreeForm { ok, bad_value, end_of_file };

// Reads three numbers in free form: separated by blanks or commas, spread
// over as many records as needed; the rest of the record after the third
// number is not read. Two commas with no number between them, and anything
// that is not a number, are bad values.
FreeForm read_three(InputFile& file, std::array<float, 3>& values) {
  std::size_t count = 0;
  bool comma_pending = false;
  while (count < values.size()) {
    const std::optional<std::string> line = file.next_line();
    if (!line) return FreeForm::end_of_file;
    comma_pending = false;
    std::size_t i = 0;
    while (i < line->size() && count < values.size()) {
      const char c = (*line)[i];
      if (c == ' ' || c == '\t') {
        ++i;
      } else if (c == ',') {
        if (comma_pending || count == 0) return FreeForm::bad_value;
        comma_pending = true;
        ++i;
      } else {
        const std::size_t end = line->find_first_of(" \t,", i);
        const std::string_view token = std::string_view(*line).substr(i, end - i);
        const std::optional<float> v = parse_number_token(token);
        if (!v) return FreeForm::bad_value;
        values[count++] = *v;
        comma_pending = false;
        i = end == std::string::npos ? line->size() : end;
      }
    }
  }
  return FreeForm::ok;
}

class ApertureFileReader {
 public:
  explicit ApertureFileReader(Dialogue& q)
      : q_(q), file_(3, q.st.blk5.fn2.view(), InputFile::Missing::create_empty, "tcinput") {}

  bool read() {
    DesignState& st = q_.st;
    DriverVars& dv = q_.dv;
    q_.ch.prompt("(//,6X,'Attempting to read User Data File: ',A20,'.....')", {st.blk5.fn2.view()});

    if (!file_.next_line()) return end_of_file_fault();

    st.blk3.ntotal = 0;
    bool past_end = false;
    const std::optional<std::string> count_line = file_.next_line();
    if (!count_line) {
      past_end = true;
    } else {
      const std::optional<float> count = read_number_field(*count_line);
      if (!count) return end_of_file_fault();
      st.blk2.n = menu_round(*count);
      if (st.blk2.n < 1 || st.blk2.n > kMaxApertures) return count_fault();
      for (int32_t i = 1; i <= st.blk2.n; ++i) {
        std::array<float, 3> v{dv.dia(i), dv.edge(i), dv.al(i)};
        const FreeForm got = read_three(file_, v);
        if (got == FreeForm::end_of_file) {
          past_end = true;
          break;
        }
        dv.dia(i) = v[0];
        dv.edge(i) = v[1];
        dv.al(i) = v[2];
        if (got == FreeForm::bad_value) return hole_fault();
        if (!usable(dv.dia(i)) || !usable(dv.edge(i)) || !usable(dv.al(i))) return hole_fault();
        st.blk3.ntotal = i;
      }
    }

    // The design centre frequency. Its end of file is not expected: after N
    // complete apertures it ends the run; after a short file it is a fault
    // of the first missing aperture.
    if (past_end) return hole_fault();
    const std::optional<std::string> fo_line = file_.next_line();
    if (!fo_line) throw FatalFault(file_.where("tcinput"), kEndOfFile);
    const std::optional<float> fo = read_number_field(*fo_line);
    if (!fo) return hole_fault();
    st.blk7.fg0def = *fo;
    file_.close();

    q_.ch.write("('Completed.')");
    q_.ch.write("(/,9X,'Please enter the following Design Data:')");
    q_.ch.write("(14X,'-Number of Coupling Elements  (N)   = ',I2)", {st.blk3.ntotal});
    dv.al(st.blk3.ntotal) = 0;
    st.blk3.nholes = 0;
    st.blk3.marrys = 0;
    return true;
  }

 private:
  bool end_of_file_fault() {
    q_.ch.write(
        "(//,6X,'ERROR detected: End-of-File reached in User-file: ',A20,/,23X,"
        "'before reading data. Re-check data entries in file.')",
        {q_.st.blk5.fn2.view()});
    q_.st.blk4.iselect = -1;
    return false;
  }
  bool hole_fault() {
    DesignState& st = q_.st;
    st.blk3.ntotal = st.blk3.ntotal + 1;
    q_.ch.write(
        "(//,6X,'ERROR detected in User-defined data filename: ',A20,' for',/,12X,"
        "'Aperture Dimensions at Hole # ',I2,'.',//,6X,'Correct data entry in filename: ',A20,"
        "' and re-run Brevantis.')",
        {st.blk5.fn2.view(), st.blk3.ntotal, st.blk5.fn2.view()});
    st.blk4.iselect = -1;
    return false;
  }
  // The aperture arrays hold 1 to 50 apertures.
  bool count_fault() {
    DesignState& st = q_.st;
    q_.ch.write(
        "(//,6X,'ERROR detected in User-defined data filename: ',A20,/,12X,"
        "'Number of Apertures (N =',I11,') must be from 1 to 50.',//,6X,"
        "'Correct data entry in filename: ',A20,' and re-run Brevantis.')",
        {st.blk5.fn2.view(), st.blk2.n, st.blk5.fn2.view()});
    st.blk3.ntotal = 0;
    st.blk4.iselect = -1;
    return false;
  }

  Dialogue& q_;
  InputFile file_;
};

}  // namespace

bool read_aperture_file(Dialogue& q) {
  q.ch.write("(/,9X,'Enter a FILENAME (up to 20 characters) that contains your')");
  q.ch.prompt("(9X,'Aperture Dimensions for your Coupler : ')");
  const FixedText<20> answer = q.name();
  if (!answer.all_blank()) q.st.blk5.fn2 = answer;
  ApertureFileReader reader(q);
  return reader.read();
}

}  // namespace brevantis
