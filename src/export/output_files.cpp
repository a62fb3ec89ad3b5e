#include "export/output_files.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace brevantis {

namespace {

fs::path temporary_beside(const fs::path& target, std::size_t index) {
  return target.parent_path() /
         ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(index));
}

void remove_all_of(const std::vector<fs::path>& paths) {
  std::error_code ignored;
  for (const fs::path& p : paths) fs::remove(p, ignored);
}

}  // namespace

std::string write_all_or_none(const std::vector<OutputFile>& files) {
  std::vector<fs::path> temporaries;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const fs::path target(files[i].path);
    std::error_code ec;
    if (fs::is_directory(target, ec)) {
      remove_all_of(temporaries);
      return "cannot write " + files[i].path + ": it is a folder";
    }
    const fs::path temporary = temporary_beside(target, i);
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
      const std::string reason = std::strerror(errno);
      remove_all_of(temporaries);
      return "cannot write " + files[i].path + ": " + reason;
    }
    temporaries.push_back(temporary);
    out << files[i].text;
    out.close();
    if (!out) {
      remove_all_of(temporaries);
      return "cannot write " + files[i].path + ": the file could not be completed";
    }
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::error_code ec;
    fs::rename(temporaries[i], files[i].path, ec);
    if (ec) {
      remove_all_of(temporaries);
      return "cannot write " + files[i].path + ": " + ec.message();
    }
  }
  return "";
}

}  // namespace brevantis
