#pragma once
// The engine's scratch folder under TMPDIR, removed with everything in it
// when it goes, on every way out of the run that made it.

#include <string>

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
};

}  // namespace brevantis::fullwave
