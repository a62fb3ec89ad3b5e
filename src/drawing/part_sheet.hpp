#pragma once
// The sheet of a part other than the plate, or of the assembly: its views
// stacked one above the other at one standard scale on A4 or A3 landscape
// (the first that holds them at the largest scale), each view with its
// title under it and ordinate dimensions from its own datum, the notes, a parts list above the title block when there is one,
// and the title block of every sheet.

#include <map>
#include <string>
#include <vector>

#include "drawing/sheet.hpp"
#include "drawing/sheet_layout.hpp"
#include "drawing/wall_layout.hpp"

namespace brevantis {

struct PartView {
  std::string title;                       // "FRONT VIEW"
  double width = 0, height = 0;            // the view's extent from its lower left corner, drawing units
  Point datum;                             // whence its ordinates run, in the view's coordinates
  std::vector<Line> lines;                 // in the view's coordinates
  std::map<double, Point> along, across;   // X ordinates above the view, Y ordinates left of it
};

struct PartSheetContent {
  std::vector<PartView> views;             // from the bottom of the sheet up
  std::vector<std::string> notes;
  std::vector<std::vector<std::string>> parts_list;  // its header first; empty for none
  int decimals = 4;                        // of the dimensions
};

Sheet part_sheet(const PartSheetContent& c, const SheetInfo& info, LengthUnit unit);

}  // namespace brevantis
