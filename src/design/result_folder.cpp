#include "design/result_folder.hpp"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace brevantis {

std::string write_result_folder(const std::string& folder, const std::vector<OutputFile>& files, bool force) {
  const fs::path dir(folder);
  std::error_code ec;
  const fs::file_status status = fs::status(dir, ec);
  bool made = false;
  if (fs::exists(status)) {
    if (!fs::is_directory(status)) return "cannot write into " + folder + ": it is not a folder";
    if (!force) {
      for (const OutputFile& f : files) {
        if (fs::exists(fs::symlink_status(dir / f.path, ec))) {
          return folder + " already holds results (" + f.path + "); give --force to replace them";
        }
      }
    }
  } else {
    if (!fs::create_directories(dir, ec) || ec) return "cannot make the folder " + folder + ": " + ec.message();
    made = true;
  }

  std::vector<OutputFile> placed;
  placed.reserve(files.size());
  for (const OutputFile& f : files) placed.push_back({(dir / f.path).string(), f.text});
  const std::string problem = write_all_or_none(placed);
  if (!problem.empty() && made) fs::remove(dir, ec);
  return problem;
}

}  // namespace brevantis
