#pragma once
// Writing the export's files all or none: each text goes to a temporary file
// in its own folder, and only when every one is written are they renamed to
// their names. On a failure the temporaries are removed and no named file is
// created or changed.

#include <string>
#include <vector>

namespace brevantis {

struct OutputFile {
  std::string path;
  std::string text;
};

// Returns an empty string, or the problem in one line.
std::string write_all_or_none(const std::vector<OutputFile>& files);

}  // namespace brevantis
