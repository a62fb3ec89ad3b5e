#pragma once
// Which file a name or an open file is, whatever name reaches it
// (./x.txt and x.txt, a link and its target): its device and inode.

#include <sys/types.h>

#include <optional>
#include <string>

namespace brevantis {

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

std::optional<FileIdentity> identity_of_open(int fd);
// Nothing when the name leads to no file.
std::optional<FileIdentity> identity_of_name(const std::string& name);

}  // namespace brevantis
