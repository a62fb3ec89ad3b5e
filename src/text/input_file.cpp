#include "text/input_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "text/fatal_fault.hpp"

namespace brevantis {
namespace {

// The folder a file name points into: "." for a bare name.
std::string folder_of(const std::string& name) {
  const auto slash = name.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

bool is_folder(const std::string& name) {
  struct stat info {};
  return ::stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Opens the file the way the reading needs it, and returns 0 or the errno of
// the failure; *absent is set when a missing file is to read as empty. A
// directory opens without complaint, so it is checked apart.
int probe(const std::string& name, InputFile::Missing missing, bool* absent) {
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    // A missing name in a folder that exists reads as an empty file and is
    // never created, so the reading leaves the folder as it found it.
    if (error == ENOENT && missing == InputFile::Missing::read_as_empty && is_folder(folder_of(name))) {
      *absent = true;
      return 0;
    }
    return error;
  }
  struct stat info {};
  int error = 0;
  if (::fstat(fd, &info) != 0) error = errno;
  else if (S_ISDIR(info.st_mode)) error = EISDIR;
  ::close(fd);
  return error;
}

}  // namespace

InputFile::InputFile(int32_t unit, std::string_view name, Missing missing, std::string_view place,
                     std::size_t keep)
    : unit_(unit), name_(name.substr(0, name.find_last_not_of(' ') + 1)), reader_(file_, keep) {
  bool absent = false;
  int error = probe(name_, missing, &absent);
  if (error == 0 && !absent) {
    file_.open(name_, std::ios::in | std::ios::binary);
    if (!file_.is_open()) error = errno != 0 ? errno : EIO;
    identity_ = identity_of_name(name_);
  }
  if (error != 0) {
    throw FatalFault(where(place), open_failure_message(error, name_, missing == Missing::fault));
  }
}

std::string InputFile::where(std::string_view place) const {
  return "At " + std::string(place) + " (unit = " + std::to_string(unit_) + ", file = '" + name_ +
         "')";
}

}  // namespace brevantis
