#pragma once
// The program's channels: the console (unit 5 in, unit 6 out) and the two
// report files (unit 1 dimensional report, unit 2 frequency analysis report).
//
// Every line ends with CR LF, on the console and in the files. A prompt
// leaves its last line open and is flushed before the answer is read; the
// next record continues that line.
//
// Report files: opening a unit on the name it already has keeps the file and
// the next report follows; opening it on another name closes the earlier file
// (which keeps what it holds) and creates or replaces the new one. When the
// other unit already has that name open, both units write to the one file,
// in order. A file that cannot be opened or written ends the run
// (FatalFault); a report is never said to be stored when it was not. So does
// console output that cannot be written: a run whose output was lost never
// ends as if it had succeeded.

#include <cstdint>
#include <initializer_list>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "state/fixed_text.hpp"
#include "text/field_value.hpp"
#include "text/file_identity.hpp"
#include "text/line_reader.hpp"

namespace brevantis {

class ReportFile;

class Channels {
 public:
  Channels(std::istream& in, std::ostream& out);
  ~Channels();
  Channels(const Channels&) = delete;
  Channels& operator=(const Channels&) = delete;

  // Console, normal record.
  void write(std::string_view tmpl, std::initializer_list<FieldValue> values = {});
  // Console, prompt record: the last line stays open.
  void prompt(std::string_view tmpl, std::initializer_list<FieldValue> values = {});
  // The record on the console and, when to_file, the same record to unit 1 or 2.
  void write_both(int32_t unit, bool to_file, std::string_view tmpl,
                  std::initializer_list<FieldValue> values = {});
  // The record to unit 1 or 2 only.
  void write_file(int32_t unit, std::string_view tmpl, std::initializer_list<FieldValue> values = {});

  // Console input. `place` names the routine for the fault report.
  float read_number(std::string_view place);            // "(F13.0)"
  FixedText<20> read_name(std::string_view place);      // "(A20)"
  int32_t read_menu(std::string_view place);            // number rule, then menu rounding

  // Report files (unit 1 or 2). The name is used without its trailing blanks.
  void open_report(int32_t unit, std::string_view name);
  // Unit 1 or 2 on a text held by the caller instead of a file: every record
  // of the unit is appended to `sink`, which must outlive the unit. For a
  // program that writes its files itself once everything has been computed.
  void open_report_text(int32_t unit, std::string& sink);
  // The files read in this run (the defaults file, the aperture dimension
  // file): a report may not be stored over one of them, by any name.
  void note_input_file(const std::optional<FileIdentity>& file);
  bool is_input_file(std::string_view name) const;

  // Flushes and closes every report file; called when the run ends, also
  // after a fault. Never throws.
  void close_all() noexcept;
  // Flushes the console (before the run ends or a file is read).
  void flush_console();

 private:
  void emit_console(const std::string& text);
  void check_console();
  void emit_file(int32_t unit, const std::string& text);
  std::string next_answer_line(std::string_view place);

  LineReader in_;
  std::ostream& out_;
  std::shared_ptr<ReportFile> units_[2];
  std::vector<FileIdentity> input_files_;
};

}  // namespace brevantis
