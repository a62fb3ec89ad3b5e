#pragma once
// The session transcripts under tests/e2e/sessions: one folder each.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_paths.hpp"

namespace brevantis::testing {

inline std::filesystem::path sessions_root() {
  return std::filesystem::path(source_dir()) / "tests/e2e/sessions";
}

// The sessions' folder names, sorted.
inline std::vector<std::string> session_names() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(sessions_root())) {
    if (e.is_directory()) names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace brevantis::testing
