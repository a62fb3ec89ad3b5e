#pragma once
// The sweep as a CSV table: a header row, then one row per frequency with
// the analysis table's values (nine significant digits, so each float reads
// back as itself) and the return loss and directivity besides.

#include <string>
#include <vector>

#include "export/export_sweep.hpp"

namespace brevantis {

std::string csv_text(const std::vector<SweepPoint>& points);

}  // namespace brevantis
