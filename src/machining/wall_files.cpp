#include "machining/wall_files.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <system_error>

#include "coupler/length_text.hpp"
#include "drawing/dxf_sheet.hpp"
#include "drawing/hole_table.hpp"
#include "drawing/pdf_sheet.hpp"
#include "drawing/sheet_layout.hpp"
#include "drawing/wall_layout.hpp"
#include "files/leftovers_on_signal.hpp"
#include "text/number_text.hpp"
#ifdef BREVANTIS_STEP
#include "solid/coupler_solid.hpp"
#endif

namespace brevantis {

namespace {

// The tolerances where the design gives none, round in the drawing's own
// unit: +-0.001 and +-0.002 in, or +-0.025 and +-0.05 mm (not 0.0254 and
// 0.0508, which a shop in millimetres would not write).
constexpr double kDiameterTolerance = 0.001;  // inches
constexpr double kPositionTolerance = 0.002;
constexpr double kDiameterToleranceMm = 0.025;
constexpr double kPositionToleranceMm = 0.05;

constexpr const char* kNoCairo = "this build has no cairo (Debian libcairo2-dev)";
constexpr const char* kNoOpenCascade =
    "this build has no OpenCASCADE (Debian libocct-modeling-algorithms-dev, libocct-data-exchange-dev)";

// A writer that takes a path, its file read back into text.
std::string through_file(const std::function<std::string(const std::string&)>& write, std::string& text) {
  std::string name = (std::filesystem::temp_directory_path() / "brevantis-shop-XXXXXX").string();
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return std::string("cannot make a temporary file: ") + std::strerror(errno);
  ::close(fd);
  // Gone on every way out: a signal's handler removes it while it is named,
  // and the guard on a return or a library's exception.
  const Leftover named(name);
  struct Removal {
    const std::string& path;
    ~Removal() {
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
    }
  } const removal{name};
  std::string problem = write(name);
  if (problem.empty()) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in.good() && !in.eof()) problem = "cannot read back " + name;
    text = bytes.str();
  }
  return problem;
}

std::string two_digits(int32_t v) { return (v < 10 ? "0" : "") + std::to_string(v); }

std::string iso_date(const DateTimeValues& w) {
  return std::to_string(w[0]) + "-" + two_digits(w[1]) + "-" + two_digits(w[2]);
}

std::string iso_time(const DateTimeValues& w) {
  return iso_date(w) + "T" + two_digits(w[4]) + ":" + two_digits(w[5]) + ":" + two_digits(w[6]);
}

std::string upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

SheetInfo sheet_info(const Design& d, const DesignState& st, const DrawingOptions& o, LengthUnit unit) {
  SheetInfo info;
  const bool mm = unit == LengthUnit::mm;
  info.name = d.title;
  info.description = (d.aperture_file.empty()
                          ? shortest(d.coup) + " dB " + (d.icvcc == 2 ? "binomial" : "Chebyshev") + " coupler, "
                          : "the holes of " + d.aperture_file + ", ") +
                     std::to_string(st.blk3.ntotal) + (d.pair == 1.0f ? " holes" : " pairs of holes") + ", guide " +
                     trimmed(mm ? st.blk3.a * kMillimetresPerInch : st.blk3.a, mm ? 5 : 6) + " x " +
                     length_words(st.blk3.b, mm);
  info.date = iso_date(o.when);
  info.material = d.material.empty() ? shortest(d.res1) + " MICRO-OHM-CM" : upper(d.material);
  info.finish = unit == LengthUnit::mm ? "Ra " + fixed(d.sr1 * 0.0254, 2) + " MICROMETRE"
                                       : "Ra " + shortest(d.sr1) + " MICROINCH";
  info.not_for_manufacture = o.not_for_manufacture;
  return info;
}

}  // namespace

ShopTolerances drawing_tolerances(const DesignFile& f, const TuningPlan& plan, bool millimetres) {
  ShopTolerances t{kDiameterTolerance, kPositionTolerance};
  if (millimetres) t = {kDiameterToleranceMm / kMillimetresPerInch, kPositionToleranceMm / kMillimetresPerInch};
  if (!plan.tolerance) return t;
  if (f.tolerance_diameter.given() && plan.tolerance->diameter > 0) t.diameter = plan.tolerance->diameter;
  const double position = std::max(f.tolerance_edge_distance.given() ? plan.tolerance->edge : 0.0,
                                   f.tolerance_spacing.given() ? plan.tolerance->spacing : 0.0);
  if (position > 0) t.position = position;
  return t;
}

std::string shop_file(ShopFile which, const Design& d, const DesignState& st, const DriverVars& dv,
                      const DrawingOptions& o, std::vector<OutputFile>& files) {
  const LengthUnit unit = d.millimetres ? LengthUnit::mm : LengthUnit::inch;
  const WallPart part = wall_part(wall_layout(st, dv), unit, o.tolerances);
  std::string text;
  std::string problem;
  switch (which) {
    case ShopFile::hole_tables:
      files.push_back({"holes.csv", hole_table_csv(part)});
      files.push_back({"hole-coupling.csv", hole_coupling_csv(part)});
      return "";
    case ShopFile::dxf: {
      const Sheet sheet = wall_sheet(part, sheet_info(d, st, o, unit));
      problem = through_file([&](const std::string& path) { return write_sheet_dxf(path, sheet, unit); }, text);
      if (!problem.empty()) return "the drawing: " + problem;
      files.push_back({"wall.dxf", text});
      return "";
    }
    case ShopFile::pdf: {
      if (!pdf_sheets_available()) return std::string("no PDF drawing: ") + kNoCairo;
      const SheetInfo info = sheet_info(d, st, o, unit);
      problem = sheet_pdf(wall_sheet(part, info), d.title + ": " + info.description, iso_time(o.when), text);
      if (!problem.empty()) return problem;
      files.push_back({"wall.pdf", text});
      return "";
    }
    case ShopFile::step: {
#ifdef BREVANTIS_STEP
      const SolidStamp stamp{d.title, iso_time(o.when)};
      problem =
          through_file([&](const std::string& path) { return write_coupler_step(path, part, stamp); }, text);
      if (!problem.empty()) return "the solid model: " + problem;
      files.push_back({"coupler.step", text});
      return "";
#else
      return std::string("no solid model: ") + kNoOpenCascade;
#endif
    }
  }
  return "";
}

std::string wall_files(const Design& d, const DesignState& st, const DriverVars& dv, const DrawingOptions& o,
                       std::vector<OutputFile>& files) {
  std::vector<ShopFile> kinds{ShopFile::hole_tables, ShopFile::dxf};
  if (pdf_sheets_available()) kinds.push_back(ShopFile::pdf);
#ifdef BREVANTIS_STEP
  if (o.solid) kinds.push_back(ShopFile::step);
#endif
  for (const ShopFile kind : kinds) {
    const std::string problem = shop_file(kind, d, st, dv, o, files);
    if (!problem.empty()) return problem;
  }
  return "";
}

std::vector<std::string> files_not_made() {
  std::vector<std::string> lines;
  if (!pdf_sheets_available()) lines.push_back(std::string("no wall.pdf: ") + kNoCairo);
#ifndef BREVANTIS_STEP
  lines.push_back(std::string("no coupler.step: ") + kNoOpenCascade);
#endif
  return lines;
}

}  // namespace brevantis
