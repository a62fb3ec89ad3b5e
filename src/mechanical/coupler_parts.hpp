#pragma once
// The whole coupler as the shop makes it, every length in the drawing's unit
// and in the common wall's coordinates (X along the guides from the plate's
// end, Y across from datum A, Z up from the outside of the lower body):
//
//   the lower body   the main guide's channel, open towards the plate, from
//                    end to end: port 1 (input) at X = 0, port 2 (thru) at
//                    the far end, each with a flange on the end face;
//   the plate        the common wall with its holes (wall_part);
//   the upper body   the auxiliary guide's channel, open towards the plate;
//                    past the holes it turns up through an E-plane bend to
//                    a flange on the top face, port 3 (coupled) at the far
//                    end, and at the near end port 4 (isolated) the same
//                    way, or closed by an end wall with a wedge load in it.
//
// A split block is milled as wide as the flange, so that the bolts of the end
// flanges find metal; two lengths of guide have the guide's own wall.

#include <string>
#include <vector>

#include "coupler/mechanical_settings.hpp"
#include "drawing/wall_layout.hpp"
#include "drawing/wall_part.hpp"

namespace brevantis {

struct Box3 {
  double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
};

struct BoltHole {
  double x = 0, y = 0, z = 0;  // its centre on the flange's mating face
};

struct FlangePart {
  int port = 0;                // 1 input, 2 thru, 3 coupled, 4 isolated
  char axis = 'x';             // the bore's axis: 'x' on an end face, 'z' on the top face
  Box3 outline;                // the flange's block
  Box3 bore;                   // the bore through it
  std::vector<BoltHole> bolts;
  double bolt_diameter = 0;
};

struct LoadPart {
  double x0 = 0, x1 = 0;       // the wedge, full height at x0 tapering to nothing at x1
  double y0 = 0, y1 = 0, z0 = 0, z1 = 0;
};

struct CouplerParts {
  LengthUnit unit = LengthUnit::inch;
  Construction construction = Construction::split_block;
  const StandardFlange* standard = nullptr;
  double length = 0, width = 0;         // of the bodies and the plate
  double side = 0, floor = 0;           // each body's side walls and its floor (roof)
  double a = 0, b = 0, t = 0;           // the guides' inside and the common wall
  double lower_top = 0, upper_bottom = 0, top = 0;  // Z of the plate's faces and of the top face
  Box3 lower_bore, upper_bore;          // the two channels
  std::vector<Box3> risers;             // the auxiliary guide's bends up to the top face
  std::vector<FlangePart> flanges;      // ports 1 and 2, then each bend's in the risers' order
  std::vector<LoadPart> loads;          // none, or the isolated port's wedge
};

// The plate's extent (inches) the settings give a layout: the leads as given,
// else what a bend and its flange, or the load, need beyond the holes.
PlateFrame plate_frame(const WallLayout& w, const MechanicalSettings& m);

// The load's length (inches): as given, else twice the guide's width.
double load_length(const WallLayout& w, const MechanicalSettings& m);

// The parts around a plate drawn with plate_frame's extent.
CouplerParts coupler_parts(const WallPart& plate, const WallLayout& w, const MechanicalSettings& m);

// The parts in a line of the design's summary: "Parts: split-block bodies
// 6.6693 x 1.6250 x 1.5750 in, UG-39/U flanges (MIL-DTL-3922) on ports 1 to
// 3, a 1.8000 in load on port 4".
std::string parts_summary(const CouplerParts& c, const WallPart& plate);

// What keeps the parts from being made, each in one line naming the parts and
// what to change: flanges that collide, a flange too small for the bore or
// its bolt holes breaking into it, a bend that reaches the holes, a load
// longer than the body allows.
std::vector<std::string> part_faults(const CouplerParts& c, const WallPart& plate, double min_web);

}  // namespace brevantis
