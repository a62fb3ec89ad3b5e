#include "design/dxf_read_back.hpp"

#include <sstream>

namespace brevantis::testing {

namespace {

const char* kReader = R"(import sys

try:
    import ezdxf
except ImportError as e:
    print("MISSING: /usr/bin/python3 cannot import ezdxf (%s); install it with scripts/install-deps.sh --touchstone" % e)
    sys.exit(3)

doc = ezdxf.readfile(sys.argv[1])
print("INSUNITS", doc.header.get("$INSUNITS", -1))
print("MEASUREMENT", doc.header.get("$MEASUREMENT", -1))
for layer in doc.layers:
    print("LAYER", layer.dxf.name)
for e in doc.modelspace():
    kind = e.dxftype()
    if kind == "CIRCLE":
        c = e.dxf.center
        print("CIRCLE", e.dxf.layer, repr(c.x), repr(c.y), repr(e.dxf.radius))
    elif kind == "LWPOLYLINE":
        points = " ".join("%r %r" % (p[0], p[1]) for p in e.get_points("xy"))
        print("OUTLINE", e.dxf.layer, int(e.closed), points)
    elif kind == "TEXT":
        p = e.dxf.align_point if e.dxf.hasattr("align_point") else e.dxf.insert
        print("TEXT", e.dxf.layer, repr(p.x), repr(p.y), repr(e.dxf.rotation), e.plain_text().replace(" ", "_"))
    else:
        print("OTHER", kind)
)";

}  // namespace

ProgramRun read_dxf_with_ezdxf(const std::filesystem::path& folder, const std::string& file) {
  return run_python_in(folder, kReader, {file});
}

DxfReadBack parse_dxf_read_back(const std::string& out) {
  DxfReadBack rb;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    std::istringstream f(line);
    std::string kind;
    f >> kind;
    if (kind == "INSUNITS") f >> rb.insunits;
    if (kind == "MEASUREMENT") f >> rb.measurement;
    if (kind == "LAYER") rb.layers.emplace_back(), f >> rb.layers.back();
    if (kind == "OTHER") rb.others.emplace_back(), f >> rb.others.back();
    if (kind == "CIRCLE") {
      DxfCircle c;
      f >> c.layer >> c.x >> c.y >> c.r;
      rb.circles.push_back(c);
    }
    if (kind == "TEXT") {
      DxfText t;
      f >> t.layer >> t.x >> t.y >> t.rotation >> t.text;
      rb.texts.push_back(t);
    }
    if (kind == "OUTLINE") {
      int closed = 0;
      f >> rb.outline_layer >> closed;
      rb.outline_closed = closed == 1;
      for (double x, y; f >> x >> y;) rb.outline.emplace_back(x, y);
    }
  }
  return rb;
}

std::vector<HoleRow> hole_table_rows(const std::string& csv) {
  std::vector<HoleRow> holes;
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::istringstream fields(line);
    for (std::string s; std::getline(fields, s, ',');) f.push_back(s);
    holes.push_back({std::stod(f.at(2)), std::stod(f.at(3)), std::stod(f.at(4))});
  }
  return holes;
}

}  // namespace brevantis::testing
