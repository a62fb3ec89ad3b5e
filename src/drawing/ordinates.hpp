#pragma once
// Ordinate dimensions of features from a datum, as the sheets draw them: each
// leader leaves the part's edge straight out, jogs to its text's place (the
// texts spread so that none crowds its neighbour) and runs out again to the
// text, which reads the feature's distance from the datum.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "drawing/paper_frame.hpp"

namespace brevantis {

struct OrdinateSide {
  bool along_x = true;  // X ordinates (texts above or below the part), or Y ordinates (left or right)
  double edge = 0;      // the part's edge the leaders leave: a Y for X ordinates, an X for Y ordinates
  double sign = 1;      // +1 out upwards or rightwards, -1 downwards or leftwards
  Point origin;         // the datum
};

// Leader lengths, mm of paper.
inline constexpr double kLeaderMm = 9;   // from the part to an ordinate's text
inline constexpr double kPitchMm = 4.5;  // between neighbouring ordinate texts

// `features`: each feature's distance from the datum and the point it
// stands at. The texts' boxes are added to `taken`.
void add_ordinates(Sheet& s, const PaperFrame& f, const std::map<double, Point>& features, const OrdinateSide& side,
                   const std::function<std::string(double)>& text, std::vector<Box>& taken);

}  // namespace brevantis
