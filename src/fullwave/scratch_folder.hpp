#pragma once
// The engine's scratch folder under TMPDIR, removed with everything in it
// when it goes, on every way out of the run that made it. A run killed
// outright (SIGKILL) cannot remove it: each folder holds a file its run keeps
// locked while it lives (the engine, its child, inherits the lock), and
// making a folder sweeps away those of the same prefix whose lock nobody
// holds any more.

#include <string>
#include <utility>

namespace brevantis::fullwave {

class ScratchFolder {
 public:
  ScratchFolder() = default;
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Makes "<TMPDIR>/<prefix>-XXXXXX": empty, or what went wrong.
  std::string make(const std::string& prefix);
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int lock_ = -1;
};

// One run's folder inside the scratch: made empty, removed with everything in
// it when it goes.
class RunFolder {
 public:
  explicit RunFolder(std::string path) : path_(std::move(path)) {}
  ~RunFolder();
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  // Empty, or what went wrong.
  std::string make() const;

 private:
  std::string path_;
};

// The name of the file a live run keeps locked in its scratch folder.
inline constexpr const char* kScratchLock = ".running";

// Removes the scratch folders "<folder>/<prefix>-XXXXXX" of runs that have
// ended; folders whose run lives, or that hold no lock file, stay.
void sweep_dead_scratch(const std::string& folder, const std::string& prefix);

}  // namespace brevantis::fullwave
