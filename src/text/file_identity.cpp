/*
 * Takes a file's device and inode from fstat on a descriptor or stat on a name.
 */
#include "text/file_identity.hpp"

#include <sys/stat.h>

namespace brevantis {

std::optional<FileIdentity> identity_of_open(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino};
}

std::optional<FileIdentity> identity_of_name(const std::string& name) {
  struct stat info {};
  // Any stat failure, such as a folder that denies search, gives nothing too.
  if (::stat(name.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino};
}

}  // namespace brevantis
