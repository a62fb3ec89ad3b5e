#include "export/options.hpp"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace brevantis {

namespace {

struct Material {
  std::string_view name;
  float res1;  // micro-ohm-cm, as the program's material menu lists them
};
constexpr std::array<Material, 6> kMaterials{
    {{"silver", 1.6f}, {"copper", 1.7f}, {"gold", 2.5f}, {"aluminum", 4.0f}, {"brass", 7.0f}, {"steel", 11.8f}}};

std::string lower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

// A whole argument as a finite number.
std::optional<float> number(const std::string& text) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
  char* end = nullptr;
  const float v = std::strtof(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

enum class Sign { positive, not_negative };

struct RealOption {
  std::string_view name;
  std::optional<float> ExportOptions::*field;
  Sign sign;
};
constexpr std::array<RealOption, 9> kReals{{
    {"--width", &ExportOptions::width, Sign::positive},
    {"--height", &ExportOptions::height, Sign::positive},
    {"--wall", &ExportOptions::wall, Sign::not_negative},
    {"--pair", &ExportOptions::pair, Sign::positive},
    {"--start", &ExportOptions::start, Sign::positive},
    {"--stop", &ExportOptions::stop, Sign::positive},
    {"--step", &ExportOptions::step, Sign::positive},
    {"--resistivity", &ExportOptions::resistivity, Sign::not_negative},
    {"--roughness", &ExportOptions::roughness, Sign::not_negative},
}};

struct FileOption {
  std::string_view name;
  std::string ExportOptions::*field;
};
constexpr std::array<FileOption, 4> kFiles{{{"--s4p", &ExportOptions::s4p},
                                            {"--csv", &ExportOptions::csv},
                                            {"--svg", &ExportOptions::svg},
                                            {"--png", &ExportOptions::png}}};

std::string set_real(const RealOption& o, const std::string& value, ExportOptions& out) {
  const std::string name(o.name);
  const std::optional<float> v = number(value);
  if (!v) return name + ": '" + value + "' is not a number";
  if (o.sign == Sign::positive && *v <= 0.0f) return name + " must be greater than 0, not " + value;
  if (o.sign == Sign::not_negative && *v < 0.0f) return name + " must not be negative, not " + value;
  if (o.field == &ExportOptions::pair && *v != 1.0f && *v != 2.0f) {
    return "--pair must be 1 (one row of apertures) or 2 (a pair at each position), not " + value;
  }
  out.*o.field = *v;
  return "";
}

// Applies one option with its value.
std::string set_option(const std::string& name, const std::string& value, ExportOptions& out) {
  for (const RealOption& o : kReals) {
    if (name == o.name) return set_real(o, value, out);
  }
  for (const FileOption& o : kFiles) {
    if (name == o.name) {
      out.*o.field = value;
      return "";
    }
  }
  if (!material_resistivity(value)) {
    return "--material: unknown material '" + value + "' (silver, copper, gold, aluminum, brass or steel)";
  }
  out.material = lower(value);
  return "";
}

bool known(const std::string& name) {
  for (const RealOption& o : kReals) {
    if (name == o.name) return true;
  }
  for (const FileOption& o : kFiles) {
    if (name == o.name) return true;
  }
  return name == "--material";
}

}  // namespace

std::optional<float> material_resistivity(std::string_view name) {
  const std::string n = lower(name);
  for (const Material& m : kMaterials) {
    if (n == m.name) return m.res1;
  }
  return std::nullopt;
}

std::string parse_options(const std::vector<std::string>& args, ExportOptions& out) {
  bool options_end = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_end || arg.size() < 2 || arg[0] != '-') {
      if (!out.input.empty()) return "unexpected argument '" + arg + "': only one input file is read";
      out.input = arg;
      continue;
    }
    if (arg == "--") {
      options_end = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      out.help = true;
      return "";
    }

    // "--name=value" or "--name value"; an option never takes the next
    // option as its value.
    const std::size_t eq = arg.find('=');
    const std::string name = arg.substr(0, eq);
    if (!known(name)) return "unknown option " + name + " (see --help)";
    std::string value;
    if (eq != std::string::npos) {
      value = arg.substr(eq + 1);
    } else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
      value = args[++i];
    }
    if (value.empty()) return name + " needs a value";
    const std::string problem = set_option(name, value, out);
    if (!problem.empty()) return problem;
  }
  if (out.input.empty()) return "no input file given (see --help)";
  return "";
}

std::string help_text() {
  return "Usage: brevantis-export INPUT [options]\n"
         "\n"
         "Computes the four-port response of a waveguide multihole topwall coupler with the\n"
         "same aperture model and even/odd-mode sweep as the frequency analysis of brevantis,\n"
         "writes it as standard files and prints a summary of the band on standard output.\n"
         "\n"
         "INPUT, told by its content:\n"
         "  an aperture dimension file (title, number of apertures, diameter, edge distance and\n"
         "  spacing of each aperture, design centre frequency), or\n"
         "  a dimensional report stored by brevantis (synthesis or analysis of circuit\n"
         "  elements): apertures, A, B, T and one row or pairs come from the report. When the\n"
         "  file holds several reports, the last dimensional report is used. A frequency\n"
         "  analysis report holds no aperture dimensions and is not accepted.\n"
         "\n"
         "Guide (inches; required for an aperture dimension file, taken from a report\n"
         "otherwise, an option given overriding the report):\n"
         "  --width A          inside width (broad wall)\n"
         "  --height B         inside height, less than the width\n"
         "  --wall T           common wall thickness (0 or more)\n"
         "  --pair 1|2         1 = one row of apertures, 2 = a pair at each position\n"
         "                     (default: the report's; 2 for an aperture dimension file)\n"
         "\n"
         "Sweep (GHz):\n"
         "  --start F          first frequency, above the TE10 cut-off\n"
         "  --stop F           last frequency, not below the start\n"
         "                     (default: the operating band Flow to Fhigh of a synthesis\n"
         "                     report, otherwise 1.25 to 1.9 times the TE10 cut-off)\n"
         "  --step F           frequency step; the frequencies are then those of brevantis\n"
         "                     for the same start, stop and step (default: 401 frequencies\n"
         "                     from start to stop)\n"
         "\n"
         "Wall material:\n"
         "  --material NAME    silver (1.6), copper (1.7), gold (2.5), aluminum (4.0),\n"
         "                     brass (7.0) or steel (11.8 micro-ohm-cm); default aluminum\n"
         "  --resistivity R    resistivity in micro-ohm-cm (0 or more), instead of a material\n"
         "  --roughness SR     RMS surface roughness in micro-inches (default 125)\n"
         "\n"
         "Outputs (each written only when named; none is written when anything fails):\n"
         "  --s4p FILE         Touchstone 1.1 S-parameters of the four ports (name it .s4p):\n"
         "                     1 input, 2 thru, 3 coupled, 4 isolated; dB and degrees,\n"
         "                     normalised to the TE10 wave impedance of the guide\n"
         "  --csv FILE         one row per frequency: frequency (MHz), VSWR, return loss,\n"
         "                     thru loss, coupling, isolation, directivity (dB) and the\n"
         "                     phases (degrees) at the input, thru, coupled, isolated ports\n"
         "  --svg FILE         plot against frequency (GHz), 800 by 710: coupling and thru\n"
         "                     loss, then isolation, directivity and return loss (dB)\n"
         "  --png FILE         the same plot as a PNG picture, 800 by 710 pixels\n"
         "  --help             show this text\n"
         "\n"
         "Exit status: 0 done; 2 a bad option, value or input file (one line on standard\n"
         "error names the problem).\n";
}

}  // namespace brevantis
