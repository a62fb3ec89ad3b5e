#include "fullwave/model_xml.hpp"

#include <charconv>
#include <sstream>

namespace brevantis::fullwave {

namespace {

// The shortest text that reads back as the same double.
std::string num(double v) {
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}

std::string joined(const std::vector<double>& lines) {
  std::string s;
  for (size_t k = 0; k < lines.size(); ++k) {
    if (k > 0) s += ',';
    s += num(lines[k]);
  }
  return s;
}

std::string point(const char* tag, double x, double y, double z) {
  return std::string("<") + tag + " X=\"" + num(x) + "\" Y=\"" + num(y) + "\" Z=\"" + num(z) + "\"/>";
}

std::string box(int priority, double x0, double y0, double z0, double x1, double y1, double z1) {
  return "<Box Priority=\"" + std::to_string(priority) + "\">" + point("P1", x0, y0, z0) + point("P2", x1, y1, z1) +
         "</Box>";
}

// The guide of a port: the first (ports 1, 2) or the second (3, 4).
bool second_guide(int port) { return port == 3 || port == 4; }
// The low-z end (ports 1, 4) or the high-z end (2, 3).
bool low_end(int port) { return port == 1 || port == 4; }

}  // namespace

double pulse_centre(const Excitation& e) { return 0.5 * (e.f_low + e.f_high); }
double pulse_half_width(const Excitation& e) { return 0.5 * (e.f_high - e.f_low); }

std::string probe_voltage_name(int port, int plane) {
  return "port_ut" + std::to_string(port) + static_cast<char>('a' + plane);
}
std::string probe_current_name(int port) { return "port_it" + std::to_string(port); }

std::string model_xml(const CouplerModel& m, const ModelGrid& g, const Excitation& e) {
  const double f0 = pulse_centre(e) * 1e9, fc = pulse_half_width(e) * 1e9;
  std::ostringstream s;
  s << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    << "<openEMS>\n"
    << "  <FDTD NumberOfTimesteps=\"" << e.max_timesteps << "\" endCriteria=\"" << num(e.end_energy)
    << "\" f_max=\"" << num(f0 + fc) << "\">\n"
    << "    <Excitation Type=\"0\" f0=\"" << num(f0) << "\" fc=\"" << num(fc) << "\"/>\n"
    << "    <BoundaryCond xmin=\"PEC\" xmax=\"PEC\" ymin=\"PEC\" ymax=\"PEC\" zmin=\"PML_" << kPmlCells
    << "\" zmax=\"PML_" << kPmlCells << "\"/>\n"
    << "  </FDTD>\n"
    << "  <ContinuousStructure CoordSystem=\"0\">\n"
    << "    <RectilinearGrid DeltaUnit=\"0.001\" CoordSystem=\"0\">\n"
    << "      <XLines>" << joined(g.x) << "</XLines>\n"
    << "      <YLines>" << joined(g.y) << "</YLines>\n"
    << "      <ZLines>" << joined(g.z) << "</ZLines>\n"
    << "    </RectilinearGrid>\n"
    << "    <Properties>\n";

  const double z0 = g.z.front(), z1 = g.z.back();
  const double wall_low = m.b, wall_high = m.b + m.t;
  s << "      <Metal Name=\"common_wall\">\n        <Primitives>\n          "
    << box(10, 0, wall_low, z0, m.a, wall_high, z1) << "\n        </Primitives>\n      </Metal>\n";
  if (!m.holes.empty()) {
    // Air of higher priority than the wall: a cylinder through it a little
    // longer than the wall is thick, so both faces are open over the hole.
    s << "      <Material Name=\"holes\">\n        <Property Epsilon=\"1\" Mue=\"1\" Kappa=\"0\" Sigma=\"0\"/>\n"
      << "        <Primitives>\n";
    const double over = m.t / 4;
    for (const Hole& h : m.holes) {
      const double r = h.diameter / 2;
      if (h.square) {
        s << "          " << box(20, h.x - r, wall_low - over, h.z - r, h.x + r, wall_high + over, h.z + r) << "\n";
        continue;
      }
      s << "          <Cylinder Priority=\"20\" Radius=\"" << num(r) << "\">" << point("P1", h.x, wall_low - over, h.z)
        << point("P2", h.x, wall_high + over, h.z) << "</Cylinder>\n";
    }
    s << "        </Primitives>\n      </Material>\n";
  }

  // TE10: E along y and H along x as sin(pi x / a); openEMS normalises the templates.
  const std::string mode = "sin(" + num(3.14159265358979323846 / m.a) + "*x)";
  // The voltage template points down (-y) where the current template points
  // along +x, so that a wave travelling in +z has positive voltage and current.
  const std::string e_mode = "-" + mode;
  auto guide_y = [&](int port, double& y0, double& y1) {
    y0 = second_guide(port) ? m.b + m.t : 0;
    y1 = second_guide(port) ? 2 * m.b + m.t : m.b;
  };
  {
    double y0, y1;
    guide_y(e.port, y0, y1);
    const double ze = low_end(e.port) ? g.excite_low : g.excite_high;
    s << "      <Excitation Name=\"port_excite_" << e.port << "\" Type=\"0\" Excite=\"0,1,0\">\n"
      << "        <Weight X=\"0\" Y=\"" << mode << "\" Z=\"0\"/>\n"
      << "        <Primitives>\n          " << box(0, 0, y0, ze, m.a, y1, ze) << "\n        </Primitives>\n"
      << "      </Excitation>\n";
  }
  for (int port = 1; port <= 4; ++port) {
    double y0, y1;
    guide_y(port, y0, y1);
    const double zp = low_end(port) ? g.probe_low : g.probe_high;
    const double inward = low_end(port) ? g.probe_cell : -g.probe_cell;
    // The voltage on three grid planes a cell apart, inwards from the
    // measurement plane; the current on the first, flowing into the coupler.
    const int weight = low_end(port) ? 1 : -1;
    for (int plane = 0; plane < kVoltagePlanes; ++plane) {
      const double z = zp + plane * inward;
      s << "      <ProbeBox Name=\"" << probe_voltage_name(port, plane) << "\" Type=\"10\" Weight=\"1\">\n"
        << "        <Attributes ModeFunctionX=\"0\" ModeFunctionY=\"" << e_mode << "\" ModeFunctionZ=\"0\"/>\n"
        << "        <Primitives>\n          " << box(0, 0, y0, z, m.a, y1, z) << "\n        </Primitives>\n"
        << "      </ProbeBox>\n";
    }
    s << "      <ProbeBox Name=\"" << probe_current_name(port) << "\" Type=\"11\" Weight=\"" << weight << "\">\n"
      << "        <Attributes ModeFunctionX=\"" << mode << "\" ModeFunctionY=\"0\" ModeFunctionZ=\"0\"/>\n"
      << "        <Primitives>\n          " << box(0, 0, y0, zp, m.a, y1, zp) << "\n        </Primitives>\n"
      << "      </ProbeBox>\n";
  }
  s << "    </Properties>\n  </ContinuousStructure>\n</openEMS>\n";
  return s.str();
}

}  // namespace brevantis::fullwave
