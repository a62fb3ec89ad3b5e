#include "design/design_options.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>

#include "response/case_options.hpp"

namespace brevantis {

std::string parse_design_options(const std::vector<std::string>& args, DesignOptions& out) {
  CLI::App app("brevantis-design");
  app.allow_extras();
  std::vector<std::string> designs;
  app.add_option("design", designs);
  // An option never takes the next option as its value.
  const CLI::Option* folder = app.add_option("--out", out.out)->expected(0, 1);
  app.add_flag("--force", out.force);
  app.add_flag("--strict", out.strict);
  app.add_flag("--allow-unbuildable", out.allow_unbuildable);
  app.add_flag("--png", out.png);
  app.add_flag("--verify", out.verify);
  app.add_flag("--version", out.version);
  std::string jobs;
  const CLI::Option* jobs_given = app.add_option("--jobs", jobs)->expected(0, 1);
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    out.help = true;
    return "";
  } catch (const CLI::ParseError& e) {
    return std::string(e.what()) + " (see --help)";
  }
  if (out.version) return "";
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg.size() < 2 || arg[0] != '-') continue;
    const std::string name = arg.substr(0, arg.find('='));
    if (name != "--out" && name != "--force" && name != "--strict" && name != "--png" && name != "--jobs" &&
        name != "--allow-unbuildable" && name != "--verify") {
      return "unknown option " + name + " (see --help)";
    }
    if ((name == "--out" || name == "--jobs") && arg.size() == name.size() + 1) return name + " needs a value";
  }
  if (folder->count() > 0 && out.out.empty()) return "--out needs a value";
  if (jobs_given->count() > 0) {
    if (jobs.empty()) return "--jobs needs a value";
    int32_t n = 0;
    const std::string problem = jobs_value(jobs, n);
    if (!problem.empty()) return problem;
    out.jobs = n;
  }
  if (designs.size() > 1) return "unexpected argument '" + designs[1] + "': only one design file is read";
  if (designs.empty()) return "no design file given (see --help)";
  out.design = designs.front();
  return "";
}

std::string design_help_text() {
  return "Usage: brevantis-design DESIGN.toml [--out DIR] [--force] [--strict] [--png]\n"
         "                        [--allow-unbuildable] [--jobs N] [--verify]\n"
         "\n"
         "Takes a whole coupler design from a TOML file, runs the synthesis and the analysis of\n"
         "brevantis on it, and writes into one folder everything needed to verify and machine it:\n"
         "  electrical.txt    the electrical synthesis report, as the console shows it\n"
         "  dimensional.txt   the dimensional synthesis report, as the console stores it\n"
         "  frequency.txt     the frequency analysis report, as the console stores it\n"
         "  coupler.s4p       Touchstone S-parameters of the four ports   (as brevantis-export\n"
         "  coupler.csv       the response table, frequencies in GHz        writes them)\n"
         "  coupler.svg       the plot of the response (coupler.png with --png)\n"
         "  holes.csv         the shop's hole table: every hole (a pair's two holes as two rows)\n"
         "                    by its number on the drawing, its centre from the datums, its\n"
         "                    diameter and tolerance, in the drawing's unit and decimals\n"
         "  hole-coupling.csv the coupling each hole realises, for the engineer\n"
         "  wall.dxf          the working drawing of the common wall, with DIMENSION entities\n"
         "  wall.pdf          the same sheet for review and print (A4 or A3, at a stated scale)\n"
         "  coupler.step      the solid model of the coupler's body (OpenCASCADE)\n"
         "With [tune] or [tolerance]: tuned-holes.dat (the tuned coupler as an aperture file, full\n"
         "precision), tuned-* (its reports and files), tuning.svg, tolerance.svg, tolerance.csv.\n"
         "With [tune] fullwave = true: sm-holes.dat and sm-* (the space-mapped coupler's files, as\n"
         "the tuned one's), sm-fullwave.s4p (its full-wave response), sm-iterations.csv (each\n"
         "full-wave evaluation of the mapping) and sm-fullwave.svg (the full-wave responses of the\n"
         "synthesised, model-tuned and space-mapped couplers).\n"
         "A summary goes to standard output: the figures over the design band, and over the\n"
         "whole sweep when it reaches beyond the band; cautions go to standard error.\n"
         "\n"
         "Options:\n"
         "  --out DIR          the folder for the results (default: the design file's name\n"
         "                     without its extension, in the current folder)\n"
         "  --force            write into a folder that already holds results\n"
         "  --strict           refuse the design on any caution, as on a fault\n"
         "  --png              a PNG picture beside every plot, as [output] png = true\n"
         "  --allow-unbuildable  write a coupler the shop cannot make (holes that overlap, break\n"
         "                     into the side wall, leave less than min_web of metal or are below\n"
         "                     min_diameter), marked NOT FOR MANUFACTURE\n"
         "  --jobs N           threads that compute the response files' frequencies and run the\n"
         "                     full-wave engine, 1 to 1024 (default: the machine's cores); the\n"
         "                     files are the same for any N\n"
         "  --verify           verify the coupler with the full-wave solver (finite elements by\n"
         "                     default), as a [verify] section with its defaults does (a section\n"
         "                     in the file wins)\n"
         "  --help             show this text\n"
         "  --version          show the version and what the tool was built with\n"
         "\n"
         "The design file (keys without a default are required; frequencies in GHz):\n"
         "  units = \"in\" | \"mm\"   at the top, before any section: the unit of every length\n"
         "              in the file (default \"in\"); any length may also carry its own unit\n"
         "              in quotes: \"22.86 mm\", \"0.9 in\", \"50 mil\" (mm, cm, um, in, mil, uin)\n"
         "  [coupler]   law = \"chebyshev\" | \"binomial\"\n"
         "              coupling_db             midband coupling\n"
         "              apertures               one array of 1 to 50 apertures, or:\n"
         "              holes = \"one\" | \"pair\"  one row of holes or a pair at each position\n"
         "              spacing_correction_percent   default 6.25\n"
         "              edge_distance           default the suggestion for best flatness\n"
         "              aperture_file           an aperture dimension file whose holes are\n"
         "                                      analysed, instead of law, coupling_db and apertures\n"
         "  [coupler.superimposed]  holes_per_array (2 to 33), arrays (instead of apertures)\n"
         "  [guide]     standard = \"WR-90\"   any EIA size WR-2300 to WR-3 or IEC name R3 to\n"
         "              R2600 (\"WR90\", \"wr-90\", \"R100\" too): width, height, wall and band;\n"
         "              or width, height, wall (each overrides the standard's)\n"
         "  [band]      low, high               default the standard guide's band\n"
         "  [analysis]  start, stop             default the band\n"
         "              step                    default the sweep in 401 frequencies\n"
         "              material                silver, copper, gold, aluminum, brass, steel;\n"
         "                                      default aluminum\n"
         "              resistivity             micro-ohm-cm, instead of a material\n"
         "              roughness               micro-inches (micrometres in a mm file), or\n"
         "                                      \"finish\": the RMS of [mechanical] finish's Ra;\n"
         "                                      default 125 micro-inches\n"
         "              model = \"calibrated\" | \"classical\"   the holes' model of every figure\n"
         "                                      but the console's reports: calibrated (default) on\n"
         "                                      the finite elements, or small-aperture theory\n"
         "  [output]    units = \"in\" | \"mm\"   of the hole table, the drawing and the summary;\n"
         "                                      default the file's units\n"
         "              png = true | false      default false\n"
         "  [tune]      objective = \"directivity\" | \"flatness\"   default directivity\n"
         "              coupling_tolerance_db   default 0.1\n"
         "              min_directivity_db      objective flatness: the worst directivity's floor,\n"
         "                                      default the synthesised coupler's\n"
         "              min_diameter            default 0.03 in\n"
         "              min_web                 default 0.02 in\n"
         "              step                    default the band in 85 frequencies\n"
         "              freeze_diameters, freeze_edge_distance, freeze_spacing   default false\n"
         "              robust                  default false (needs [tolerance])\n"
         "              fullwave                default false; true: after the model's tuning, space\n"
         "                                      mapping on a full-wave engine until the coupler meets\n"
         "                                      [requirements] (or the mean coupling within\n"
         "                                      coupling_tolerance_db, the directivity as high as it\n"
         "                                      goes), stops improving or spends its budget; the best\n"
         "                                      coupler measured is delivered; completed full-wave\n"
         "                                      evaluations are kept in the folder, a rerun resumes\n"
         "              fullwave_budget         full-wave evaluations of the mapping at most, 1 to 50,\n"
         "                                      default 8 (and one of the synthesised coupler, and up\n"
         "                                      to 2 of the surrogate's steps on the coupling and, with\n"
         "                                      objective flatness, 2 on the flatness)\n"
         "              fullwave_engine = \"fem\" | \"openems\"   default fem\n"
         "              fullwave_mesh = \"coarse\" | \"fine\" | \"xfine\" | (openems) \"xxfine\"   default\n"
         "                                      coarse: fem the level alone; openems two runs\n"
         "              fullwave_check = \"converged\" | a mesh | \"none\"   the delivered coupler\n"
         "                                      verified: default converged (fem), none (openems)\n"
         "  [tolerance] diameter, edge_distance, spacing, wall   +-, default 0\n"
         "              distribution = \"uniform\" | \"normal\"   default uniform\n"
         "              trials                  default 1000\n"
         "              seed                    default 1\n"
         "  [requirements]  coupling_limit_db, min_directivity_db, max_vswr   (needs [tolerance];\n"
         "              at least one)\n"
         "  [verify]    engine = \"fem\" | \"openems\"   default fem: finite elements whose mesh\n"
         "              follows the round rims (FEniCSx with gmsh); openems: FDTD on a staircase\n"
         "              mesh = \"coarse\" | \"fine\" | \"xfine\" | \"converged\"   (openems also \"xxfine\")\n"
         "              default fine (fem: with the level below, whose change is its uncertainty,\n"
         "              about 0.05 dB of coupling; openems: one level at two grid placements);\n"
         "              \"converged\" extrapolates over the levels\n"
         "              frequencies             band frequencies the summary lists, default 5\n"
         "              processes               MPI processes of the finite elements, default 1\n"
         "              (adds fullwave.s4p, fullwave.csv, fullwave.svg, fullwave-<run>.s4p and\n"
         "              the engine's models in fullwave/)\n"
         "  [mechanical] the whole coupler for the shop (coupler.step becomes the assembly, and\n"
         "              the drawing set is added):\n"
         "              part_number, revision, drawn, checked   the title blocks' fields\n"
         "              material                 of the bodies and plate, default aluminium 6061-T6\n"
         "              finish                   default the guide's inside roughness limit\n"
         "                                       (the model's roughness only when asked)\n"
         "              general_tolerance        default ISO 2768-mK in mm, +-0.005 in and +-0.5 deg\n"
         "              construction = \"split-block\" | \"two-guides\"   default split-block\n"
         "              flange                   default the guide's standard cover flange\n"
         "              lead_in, lead_out        straight guide before the first and after the last hole\n"
         "              termination = \"load\" | \"flange\"   the isolated port, default load\n"
         "              load_length              default twice the guide's width\n"
         "              load_material            default \"absorber\"\n"
         "\n"
         "Exit status: 0 done; 2 a bad option, a fault in the design file, a caution under\n"
         "--strict, a coupler the shop cannot make (without --allow-unbuildable), or a folder\n"
         "that cannot be written (lines on standard error name it; nothing is written).\n";
}

}  // namespace brevantis
