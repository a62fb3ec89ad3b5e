#pragma once
// The storage questions of the two reports: whether to store, and the file
// name. On yes the report file is opened (unit 1 or 2) and its flag set.

#include "input/dialogue.hpp"

namespace brevantis {

void store_dimensional_report(Dialogue& q);
void store_frequency_report(Dialogue& q);

}  // namespace brevantis
