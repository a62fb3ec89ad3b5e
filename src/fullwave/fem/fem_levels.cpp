#include "fullwave/fem/fem_levels.hpp"

namespace brevantis::fullwave::fem {

namespace {

const FemLevel kRough{"rough", 12, 2};
const FemLevel kCoarse{"coarse", 25, 2};
const FemLevel kFine{"fine", 50, 2};
const FemLevel kXfine{"xfine", 100, 2};

}  // namespace

const std::vector<std::string>& fem_mesh_choices() {
  static const std::vector<std::string> choices{"coarse", "fine", "xfine", "converged"};
  return choices;
}

std::optional<std::vector<FemLevel>> fem_runs(const std::string& mesh) {
  if (mesh == "coarse") return std::vector<FemLevel>{kRough, kCoarse};
  if (mesh == "fine") return std::vector<FemLevel>{kCoarse, kFine};
  if (mesh == "xfine") return std::vector<FemLevel>{kFine, kXfine};
  if (mesh == "converged") return std::vector<FemLevel>{kCoarse, kFine, kXfine};
  return std::nullopt;
}

}  // namespace brevantis::fullwave::fem
