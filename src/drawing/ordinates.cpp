#include "drawing/ordinates.hpp"

#include "drawing/label_spread.hpp"

namespace brevantis {

void add_ordinates(Sheet& s, const PaperFrame& f, const std::map<double, Point>& features, const OrdinateSide& side,
                   const std::function<std::string(double)>& text, std::vector<Box>& taken) {
  const double base = side.along_x ? side.origin.x : side.origin.y;
  std::vector<double> targets;
  for (const auto& [v, feature] : features) targets.push_back(base + v);
  const std::vector<double> at = spread_labels(targets, f.units(kPitchMm));
  std::size_t i = 0;
  for (const auto& [v, feature] : features) {
    Dimension d;
    d.along_x = side.along_x;
    d.origin = side.origin;
    d.feature = feature;
    const auto out = [&](double mm) { return side.edge + side.sign * f.units(mm); };
    const auto point = [&](double along_value, double out_value) {
      return side.along_x ? Point{along_value, out_value} : Point{out_value, along_value};
    };
    const double here = base + v;
    d.leader_end = point(at[i], out(kLeaderMm - 1));
    d.lines = {{point(here, out(1)), point(here, out(3)), Layer::dimensions},
               {point(here, out(3)), point(at[i], out(5.5)), Layer::dimensions},
               {point(at[i], out(5.5)), d.leader_end, Layer::dimensions}};
    d.text = {point(at[i], out(kLeaderMm)), f.units(kTextMm), side.along_x, side.sign > 0 ? Align::left : Align::right,
              text(v), Layer::dimensions};
    taken.push_back(text_box(d.text));
    s.dimensions.push_back(d);
    ++i;
  }
}

}  // namespace brevantis
