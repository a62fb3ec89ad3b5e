#pragma once
// A drawing sheet as lines, circles, texts and dimensions, every coordinate
// in the drawing's unit at full size (the part's datum at 0, 0), with the
// paper's size and scale: the DXF writer writes it as it is, the PDF writer
// scales it onto the paper. Texts are laid out so that no two boxes overlap
// and no box overlaps a hole.

#include <string>
#include <vector>

namespace brevantis {

struct Point {
  double x = 0, y = 0;
};

struct Box {
  double left = 0, bottom = 0, right = 0, top = 0;
  bool overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
  bool inside(const Box& o) const { return left >= o.left && right <= o.right && bottom >= o.bottom && top <= o.top; }
};

// What a line or text is; each kind is a layer of the DXF file and a pen of
// the PDF.
enum class Layer { outline, hidden, centre, holes, dimensions, numbers, text, frame, mark };

struct Line {
  Point a, b;
  Layer layer = Layer::outline;
};

struct Circle {
  Point centre;
  double radius = 0;
  Layer layer = Layer::holes;
};

enum class Align { left, centre, right };

// A single line of text: `at` is the middle of its cap height at the left
// end, the centre or the right end. A vertical text reads upwards, `at`
// turned with it. "Ø", "±" and "°" are written as the DXF codes for them.
struct Text {
  Point at;
  double height = 0;  // cap height
  bool vertical = false;
  Align align = Align::left;
  std::string text;
  Layer layer = Layer::text;
};

// An ordinate dimension: the distance from the datum (origin) to a feature
// along X or Y, its text at the leader's end, with the lines that draw it.
struct Dimension {
  bool along_x = true;  // X ordinate (text above the part), or Y ordinate
  Point origin, feature, leader_end;
  Text text;
  std::vector<Line> lines;
};

struct Sheet {
  std::string paper;                     // "A4" or "A3", landscape
  double paper_width = 0, paper_height = 0;  // mm
  std::string scale;                     // "2:1"
  double mm_per_unit = 1;                // paper millimetres per drawing unit
  Point corner;                          // the paper's lower-left corner, drawing units
  std::vector<Line> lines;
  std::vector<Circle> circles;
  std::vector<Text> texts;
  std::vector<Dimension> dimensions;
};

// The box a text takes, with its descenders: DejaVu Sans, the sheet's font.
Box text_box(const Text& t);
// The width of a line of text of cap height 1.
double text_width(const std::string& text);

// Whether a box and a circle share any point.
bool touches(const Box& b, const Circle& c);

}  // namespace brevantis
