/*
 * Evaluates the synthesised coupler first, then runs the space mapping from the optimum through a
 * wrapper that keeps the columns of each evaluation that succeeds.
 */
#include "spacemap/mapped_tuning.hpp"

namespace brevantis::spacemap {

MappedTuning map_tuning(const tuning::Coupler& synthesised, const tuning::Coupler& optimum,
                        const std::vector<float>& f, const ColumnModel& fine,
                        const tuning::SpaceMappingSettings& settings) {
  MappedTuning out;
  out.synthesised = fine(synthesised, f);
  if (!out.synthesised) {
    // A stop this early still returns a coupler, the unmapped optimum, with steps left empty.
    out.result.coupler = optimum;
    out.result.stop = tuning::SpaceMappingStop::stopped;
    return out;
  }
  const tuning::FineModel recorded = [&](const tuning::Coupler& c,
                                         const std::vector<float>& g) -> std::optional<tuning::BandResponse> {
    std::optional<Columns> columns = fine(c, g);
    if (!columns) return std::nullopt;
    // Reached only after success, so a stopped evaluation adds no entry.
    out.steps.push_back(*columns);
    return response_of(g, *columns);
  };
  out.result = tuning::space_map(optimum, f, recorded, settings);
  return out;
}

}  // namespace brevantis::spacemap
