#include "text/input_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "text/fatal_fault.hpp"

namespace brevantis {
namespace {

// Opens the file the way the reading needs it, and returns 0 or the errno of
// the failure. A directory opens without complaint, so it is checked apart.
int probe(const std::string& name, InputFile::Missing missing) {
  int flags = O_RDONLY | O_CLOEXEC;
  if (missing == InputFile::Missing::create_empty) flags |= O_CREAT;
  int fd = ::open(name.c_str(), flags, 0666);
  if (fd < 0) return errno;
  struct stat info {};
  int error = 0;
  if (::fstat(fd, &info) != 0) error = errno;
  else if (S_ISDIR(info.st_mode)) error = EISDIR;
  ::close(fd);
  return error;
}

}  // namespace

InputFile::InputFile(int32_t unit, std::string_view name, Missing missing, std::string_view place)
    : unit_(unit), name_(name.substr(0, name.find_last_not_of(' ') + 1)), reader_(file_) {
  int error = probe(name_, missing);
  if (error == 0) {
    file_.open(name_, std::ios::in | std::ios::binary);
    if (!file_.is_open()) error = errno != 0 ? errno : EIO;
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
