#include "text/channels.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "text/fatal_fault.hpp"
#include "text/file_identity.hpp"
#include "text/menu_rounding.hpp"
#include "text/name_rule.hpp"
#include "text/number_rule.hpp"
#include "text/record_template.hpp"
#include "text/write_whole.hpp"

namespace brevantis {

// One report file, shared by both units when they name the same file. Records
// are handed to the operating system as they are written, so a full disk is
// seen at the record that meets it. An existing file keeps its old contents
// until the first record of this run is written; from then on it holds only
// this run's records.
class ReportFile {
 public:
  // A unit whose records are appended to a text in memory.
  explicit ReportFile(std::string& sink) : fd_(-1), sink_(&sink) {}
  ReportFile(std::string name, int fd) : name_(std::move(name)), fd_(fd), identity_(identity_of_open(fd)) {}
  ~ReportFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;

  const std::string& name() const { return name_; }
  // Whether the two are one file, whatever names they were opened by.
  bool same_file(const ReportFile& other) const { return identity_ && identity_ == other.identity_; }

  // errno of the failure, or 0.
  int append(const std::string& text) {
    if (sink_ != nullptr) {
      sink_->append(text);
      return 0;
    }
    if (!started_) {
      struct stat info {};
      if (::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) && ::ftruncate(fd_, 0) != 0) {
        return errno;
      }
      started_ = true;
    }
    return write_whole(fd_, text);
  }

 private:
  std::string name_;
  int fd_;
  std::optional<FileIdentity> identity_;
  bool started_ = false;
  std::string* sink_ = nullptr;
};

namespace {

std::string file_where(std::string_view place, int32_t unit, std::string_view name) {
  return "At " + std::string(place) + " (unit = " + std::to_string(unit) + ", file = '" +
         std::string(name) + "')";
}

std::size_t unit_index(int32_t unit) {
  if (unit != 1 && unit != 2) throw std::logic_error("report unit must be 1 or 2");
  return static_cast<std::size_t>(unit - 1);
}

std::string_view without_trailing_blanks(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

}  // namespace

// An answer is read by the number rule or the name rule; nothing past the
// wider of their fields is kept.
Channels::Channels(std::istream& in, std::ostream& out)
    : in_(in, std::max(kNumberColumns, kNameColumns)), out_(out) {}

Channels::~Channels() { close_all(); }

void Channels::write(std::string_view tmpl, std::initializer_list<FieldValue> values) {
  emit_console(format_record(tmpl, values) + std::string(kLineEnd));
}

void Channels::prompt(std::string_view tmpl, std::initializer_list<FieldValue> values) {
  emit_console(format_record(tmpl, values));
}

void Channels::write_both(int32_t unit, bool to_file, std::string_view tmpl,
                          std::initializer_list<FieldValue> values) {
  std::string text = format_record(tmpl, values) + std::string(kLineEnd);
  emit_console(text);
  if (to_file) emit_file(unit, text);
}

void Channels::write_file(int32_t unit, std::string_view tmpl, std::initializer_list<FieldValue> values) {
  emit_file(unit, format_record(tmpl, values) + std::string(kLineEnd));
}

float Channels::read_number(std::string_view place) {
  std::string line = next_answer_line(place);
  std::optional<float> value = read_number_field(line);
  if (!value) throw FatalFault(file_where(place, 5, "stdin"), kBadValue);
  return *value;
}

FixedText<20> Channels::read_name(std::string_view place) {
  return read_name_field(next_answer_line(place));
}

int32_t Channels::read_menu(std::string_view place) { return menu_round(read_number(place)); }

void Channels::open_report(int32_t unit, std::string_view name) {
  std::size_t index = unit_index(unit);
  std::string file_name(without_trailing_blanks(name));
  std::shared_ptr<ReportFile>& mine = units_[index];
  const std::shared_ptr<ReportFile>& other = units_[1 - index];
  if (mine && mine->name() == file_name) return;
  // The earlier file is closed (unless the other unit still writes to it)
  // before the new one is opened.
  mine.reset();
  if (other && other->name() == file_name) {
    mine = other;
    return;
  }
  int fd = ::open(file_name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    int error = errno;
    throw FatalFault(file_where("tcinput", unit, file_name),
                     open_failure_message(error, file_name, false));
  }
  mine = std::make_shared<ReportFile>(file_name, fd);
  // Another name for the file the other unit writes (./x.txt for x.txt)
  // shares it too: a second connection would cut off what is stored there.
  if (other && other->same_file(*mine)) mine = other;
}

void Channels::note_input_file(const std::optional<FileIdentity>& file) {
  if (file) input_files_.push_back(*file);
}

bool Channels::is_input_file(std::string_view name) const {
  const std::optional<FileIdentity> file = identity_of_name(std::string(without_trailing_blanks(name)));
  return file && std::find(input_files_.begin(), input_files_.end(), *file) != input_files_.end();
}

void Channels::open_report_text(int32_t unit, std::string& sink) {
  units_[unit_index(unit)] = std::make_shared<ReportFile>(sink);
}

void Channels::close_all() noexcept {
  units_[0].reset();
  units_[1].reset();
  try {
    out_.flush();
  } catch (...) {
    // The run is ending; nothing more can be reported.
  }
}

void Channels::flush_console() {
  errno = 0;
  out_.flush();
  check_console();
}

void Channels::emit_console(const std::string& text) {
  errno = 0;
  out_ << text;
  check_console();
}

// The console is buffered, so a failed write shows at the record that fills
// the buffer or at the next flush; either ends the run as a report file does.
void Channels::check_console() {
  if (out_) return;
  const int error = errno;
  throw FatalFault(file_where("console", 6, "stdout"),
                   error != 0 ? std::strerror(error) : "the console output could not be written");
}

void Channels::emit_file(int32_t unit, const std::string& text) {
  const std::shared_ptr<ReportFile>& file = units_[unit_index(unit)];
  if (!file) throw std::logic_error("report unit " + std::to_string(unit) + " is not open");
  if (int error = file->append(text); error != 0) {
    throw FatalFault(file_where("report", unit, file->name()), std::strerror(error));
  }
}

std::string Channels::next_answer_line(std::string_view place) {
  // The prompt must be visible before the system waits.
  flush_console();
  std::optional<std::string> line = in_.next_line();
  if (!line) throw FatalFault(file_where(place, 5, "stdin"), kEndOfFile);
  return *line;
}

}  // namespace brevantis
