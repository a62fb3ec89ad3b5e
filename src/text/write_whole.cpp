#include "text/write_whole.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace brevantis {

int write_whole(int fd, std::string_view text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return 0;
}

}  // namespace brevantis
