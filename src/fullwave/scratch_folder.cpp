#include "fullwave/scratch_folder.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace brevantis::fullwave {

namespace {

constexpr std::size_t kRandomPart = 6;  // mkdtemp's XXXXXX

// True when the folder's lock file exists and nobody holds its lock.
bool run_ended(const fs::path& folder) {
  const int fd = ::open((folder / kScratchLock).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

}  // namespace

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  if (!path_.empty()) fs::remove_all(path_, ignored);
  if (lock_ >= 0) ::close(lock_);
}

void sweep_dead_scratch(const std::string& folder, const std::string& prefix) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() != prefix.size() + 1 + kRandomPart || name.compare(0, prefix.size() + 1, prefix + "-") != 0) continue;
    if (!it->is_directory(ec) || it->is_symlink(ec)) continue;
    std::error_code ignored;
    if (run_ended(it->path())) fs::remove_all(it->path(), ignored);
  }
}

std::string ScratchFolder::make(const std::string& prefix) {
  std::error_code ec;
  const fs::path tmp = fs::temp_directory_path(ec);
  if (ec) return "cannot make a scratch folder for the engine: " + ec.message();
  sweep_dead_scratch(tmp.string(), prefix);
  std::string pattern = (tmp / (prefix + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    return std::string("cannot make a scratch folder for the engine: ") + std::strerror(errno);
  }
  path_ = pattern;
  // Not closed on exec: the engine holds the lock too, so that a folder it
  // still writes in is not swept while it runs on after this program died.
  lock_ = ::open((fs::path(path_) / kScratchLock).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (lock_ < 0 || ::flock(lock_, LOCK_EX) != 0) {
    return std::string("cannot make a scratch folder for the engine: ") + std::strerror(errno);
  }
  return "";
}

RunFolder::~RunFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string RunFolder::make() const {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
  std::filesystem::create_directories(path_, ec);
  if (ec) return "cannot make " + path_ + ": " + ec.message();
  return "";
}

}  // namespace brevantis::fullwave
