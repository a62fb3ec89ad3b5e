#pragma once
// Lines drawn in dashes, as the sheets draw hidden edges and centre lines:
// the paper shows them broken whatever reads the file.

#include "drawing/sheet.hpp"

namespace brevantis {

// From a to b: dashes and spaces of the lengths given (drawing units), and a
// dot after each space when dot > 0 (a centre line).
void add_dashed(Sheet& s, Point a, Point b, double dash, double space, Layer layer, double dot = 0);

}  // namespace brevantis
