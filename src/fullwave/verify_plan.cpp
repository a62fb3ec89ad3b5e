#include "fullwave/verify_plan.hpp"

#include <algorithm>

namespace brevantis::fullwave {

namespace {

void both_placements(const std::string& name, std::vector<MeshLevel>& runs) {
  MeshLevel on = named_level(name), offset = on;
  offset.name += " offset";
  offset.placement = 0.5;
  runs.push_back(on);
  runs.push_back(offset);
}

}  // namespace

const std::vector<std::string>& mesh_choices() {
  static const std::vector<std::string> choices{"coarse", "fine", "xfine", "xxfine", "converged"};
  return choices;
}

std::optional<std::vector<MeshLevel>> verify_runs(const std::string& mesh) {
  const std::vector<std::string>& choices = mesh_choices();
  if (std::find(choices.begin(), choices.end(), mesh) == choices.end()) return std::nullopt;
  std::vector<MeshLevel> runs;
  if (mesh == "converged") {
    for (const char* level : {"coarse", "fine", "xfine", "xxfine"}) both_placements(level, runs);
  } else {
    both_placements(mesh, runs);
  }
  return runs;
}

}  // namespace brevantis::fullwave
