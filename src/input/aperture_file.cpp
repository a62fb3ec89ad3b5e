// The user's aperture dimension file: a title, the number of apertures N,
// then for each aperture its diameter, edge distance and spacing in free
// form, then the design centre frequency.

#include "input/aperture_file.hpp"

#include "input/aperture_records.hpp"
#include "text/fatal_fault.hpp"
#include "text/input_file.hpp"

namespace brevantis {

namespace {

// Ties the file's records to the dialogue. The constructor opens the file named in fn2, so that
// name must be settled first; read() then copies the result into the state or reports the fault.
class ApertureFileReader {
 public:
  explicit ApertureFileReader(Dialogue& q)
      : q_(q), file_(3, q.st.blk5.fn2.view(), InputFile::Missing::read_as_empty, "tcinput",
              kApertureRecordColumns) {
    q_.ch.note_input_file(file_.identity());
  }

  bool read() {
    DesignState& st = q_.st;
    DriverVars& dv = q_.dv;
    q_.ch.prompt("(//,6X,'Attempting to read User Data File: ',A20,'.....')", {st.blk5.fn2.view()});

    // The three arrays are filled in place, so after a fault they can already hold values from the
    // faulty file.
    const ApertureRecords r = read_aperture_records(file_.lines(), dv.dia, dv.edge, dv.al);
    // Both counts are stored before the faults are sorted out, because count_fault prints n and
    // hole_fault works from ntotal.
    st.blk2.n = r.n;
    st.blk3.ntotal = r.ntotal;
    switch (r.fault) {
      case ApertureRecords::Fault::none:
        break;
      case ApertureRecords::Fault::end_of_file:
        return end_of_file_fault();
      case ApertureRecords::Fault::count:
        return count_fault();
      case ApertureRecords::Fault::hole:
        return hole_fault();
      case ApertureRecords::Fault::unexpected_end:
        // All N apertures were good but the frequency record is absent. This ends in an exception,
        // not in a message and a false return.
        throw FatalFault(file_.where("tcinput"), kEndOfFile);
    }
    // Replaces the default design centre only after a complete read; guide_width later takes its
    // quarter-wave spacing from it.
    st.blk7.fg0def = r.fo;
    file_.close();

    q_.ch.write("('Completed.')");
    q_.ch.write("(/,9X,'Please enter the following Design Data:')");
    q_.ch.write("(14X,'-Number of Coupling Elements  (N)   = ',I2)", {st.blk3.ntotal});
    // The last aperture has no neighbour after it, so its spacing is cleared, although the file
    // must give a positive one. The index is at least 1, because a count below 1 has already been
    // refused.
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
    // ntotal counts accepted apertures, so the faulty one is the next: with 3 accepted the message
    // names hole 4. The raised count stays in the state.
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
  // A blank answer keeps the name already in fn2, at first the one from the defaults file. A typed
  // name replaces it and is offered to later reads.
  if (!answer.all_blank()) q.st.blk5.fn2 = answer;
  ApertureFileReader reader(q);
  return reader.read();
}

}  // namespace brevantis
