#pragma once
// The space-mapped tuning of a design: the full-wave evaluation of the
// synthesised coupler (what the mapping is measured against), then the
// space mapping from the model's optimum, every evaluation's columns kept
// in the order made, so that each step's full-wave response can be written.

#include <optional>
#include <vector>

#include "spacemap/fullwave_fine_model.hpp"
#include "tuning/space_mapping.hpp"

namespace brevantis::spacemap {

struct MappedTuning {
  std::optional<Columns> synthesised;  // none when the run was stopped before it was had
  tuning::SpaceMappingResult result;   // stop == stopped when stopped
  std::vector<Columns> steps;          // the evaluation of each step of result
};

MappedTuning map_tuning(const tuning::Coupler& synthesised, const tuning::Coupler& optimum,
                        const std::vector<float>& f, const ColumnModel& fine,
                        const tuning::SpaceMappingSettings& settings);

}  // namespace brevantis::spacemap
