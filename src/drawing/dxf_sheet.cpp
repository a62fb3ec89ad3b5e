#include "drawing/dxf_sheet.hpp"

#include <dxflib/dl_dxf.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <numbers>
#include <sstream>

#include "drawing/dxf_text.hpp"

namespace brevantis {

namespace {

constexpr const char* kTextStyle = "Standard";
constexpr const char* kFont = "DejaVuSans.ttf";

struct LayerRow {
  Layer layer;
  const char* name;
  int colour;
};
constexpr LayerRow kLayers[] = {
    {Layer::outline, "OUTLINE", DL_Codes::white},  {Layer::hidden, "HIDDEN", DL_Codes::yellow},
    {Layer::centre, "CENTER", DL_Codes::cyan},     {Layer::holes, "HOLES", DL_Codes::red},
    {Layer::dimensions, "DIMENSIONS", DL_Codes::green}, {Layer::numbers, "NUMBERS", DL_Codes::blue},
    {Layer::text, "TEXT", DL_Codes::white},        {Layer::frame, "FRAME", DL_Codes::white},
    {Layer::mark, "MARK", DL_Codes::red}};

const char* layer_name(Layer l) {
  for (const LayerRow& r : kLayers) {
    if (r.layer == l) return r.name;
  }
  return "0";
}

DL_Attributes on(Layer l) { return DL_Attributes(layer_name(l), DL_Codes::bylayer, 0, "BYLAYER", 1.0); }

bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool finite_sheet(const Sheet& s) {
  for (const Line& l : s.lines) {
    if (!finite(l.a) || !finite(l.b)) return false;
  }
  for (const Circle& c : s.circles) {
    if (!finite(c.centre) || !std::isfinite(c.radius)) return false;
  }
  for (const Text& t : s.texts) {
    if (!finite(t.at) || !std::isfinite(t.height)) return false;
  }
  for (const Dimension& d : s.dimensions) {
    if (!finite(d.feature) || !finite(d.leader_end) || !finite(d.text.at)) return false;
  }
  return std::isfinite(s.corner.x) && std::isfinite(s.corner.y) && s.mm_per_unit > 0;
}

std::string block_name(std::size_t i) { return "*D" + std::to_string(i + 1); }

void write_header(DL_Dxf& dxf, DL_WriterA& dw, const Sheet& s, LengthUnit unit) {
  dxf.writeHeader(dw);
  // The code page of every text (dxf_text writes them in it); readers take
  // it for this one when it is not said, but it is said.
  dw.dxfString(9, "$DWGCODEPAGE");
  dw.dxfString(3, "ANSI_1252");
  dw.dxfString(9, "$INSUNITS");
  dw.dxfInt(70, unit == LengthUnit::mm ? 4 : 1);
  dw.dxfString(9, "$MEASUREMENT");
  dw.dxfInt(70, unit == LengthUnit::mm ? 1 : 0);
  dw.dxfString(9, "$EXTMIN");
  dw.coord(10, s.corner.x, s.corner.y);
  dw.dxfString(9, "$EXTMAX");
  dw.coord(10, s.corner.x + s.paper_width / s.mm_per_unit, s.corner.y + s.paper_height / s.mm_per_unit);
  dw.sectionEnd();
}

void write_tables(DL_Dxf& dxf, DL_WriterA& dw, const Sheet& s, double text_height) {
  dw.sectionTables();
  dxf.writeVPort(dw);

  dw.tableLinetypes(3);
  dxf.writeLinetype(dw, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
  dxf.writeLinetype(dw, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
  dxf.writeLinetype(dw, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
  dw.tableEnd();

  dw.tableLayers(static_cast<int>(std::size(kLayers)) + 1);
  dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", DL_Codes::white, 0, "CONTINUOUS", 1.0));
  for (const LayerRow& r : kLayers) {
    dxf.writeLayer(dw, DL_LayerData(r.name, 0), DL_Attributes("", r.colour, 0, "CONTINUOUS", 1.0));
  }
  dw.tableEnd();

  dw.tableStyle(1);
  dxf.writeStyle(dw, DL_StyleData(kTextStyle, 0, 0.0, 1.0, 0.0, 0, 0.0, kFont, ""));
  dw.tableEnd();

  dxf.writeView(dw);
  dxf.writeUcs(dw);
  dw.tableAppid(1);
  dxf.writeAppid(dw, "ACAD");
  dw.tableEnd();
  const double arrow = text_height * 0.8;
  dxf.writeDimStyle(dw, arrow, arrow / 2, arrow / 2, arrow / 2, text_height);
  dxf.writeBlockRecord(dw);
  for (std::size_t i = 0; i < s.dimensions.size(); ++i) dxf.writeBlockRecord(dw, block_name(i));
  dw.tableEnd();
  dw.sectionEnd();
}

void write_text(DL_Dxf& dxf, DL_WriterA& dw, const Text& t) {
  const int h = t.align == Align::left ? 0 : t.align == Align::centre ? 1 : 2;
  constexpr int kMiddle = 2;
  const double angle = t.vertical ? std::numbers::pi / 2.0 : 0.0;  // dxflib takes radians
  dxf.writeText(dw,
                DL_TextData(t.at.x, t.at.y, 0.0, t.at.x, t.at.y, 0.0, t.height, 1.0, 0, h, kMiddle, dxf_text(t.text),
                            kTextStyle, angle),
                on(t.layer));
}

void write_line(DL_Dxf& dxf, DL_WriterA& dw, const Line& l) {
  dxf.writeLine(dw, DL_LineData(l.a.x, l.a.y, 0.0, l.b.x, l.b.y, 0.0), on(l.layer));
}

// Each dimension's block draws its leader and text.
void write_blocks(DL_Dxf& dxf, DL_WriterA& dw, const Sheet& s) {
  dw.sectionBlocks();
  for (const char* space : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
    dxf.writeBlock(dw, DL_BlockData(space, 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(dw, space);
  }
  for (std::size_t i = 0; i < s.dimensions.size(); ++i) {
    const Dimension& d = s.dimensions[i];
    dxf.writeBlock(dw, DL_BlockData(block_name(i), 1, 0.0, 0.0, 0.0));
    for (const Line& l : d.lines) write_line(dxf, dw, l);
    write_text(dxf, dw, d.text);
    dxf.writeEndBlock(dw, block_name(i));
  }
  dw.sectionEnd();
}

// An ordinate dimension (type 6; 64 marks an X ordinate, 32 a block of its
// own) measured from the datum at 0, 0.
void write_dimension(DL_WriterA& dw, const Dimension& d, std::size_t i) {
  dw.entity("DIMENSION");
  dw.dxfString(100, "AcDbEntity");
  dw.entityAttributes(on(Layer::dimensions));
  dw.dxfString(100, "AcDbDimension");
  dw.dxfString(2, block_name(i));
  dw.coord(10, d.origin.x, d.origin.y);
  dw.coord(11, d.text.at.x, d.text.at.y);
  dw.dxfInt(70, 6 | 32 | (d.along_x ? 64 : 0));
  dw.dxfInt(71, d.along_x ? 4 : 6);  // middle left, or middle right
  dw.dxfString(1, dxf_text(d.text.text));
  dw.dxfString(3, "Standard");
  dw.dxfString(100, "AcDbOrdinateDimension");
  dw.coord(13, d.feature.x, d.feature.y);
  dw.coord(14, d.leader_end.x, d.leader_end.y);
}

// dxflib does not report a failed write; a complete file ends with EOF.
bool ends_complete(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string t = text.str();
  return t.size() >= 4 && t.compare(t.size() - 4, 4, "EOF\n") == 0;
}

}  // namespace

std::string write_sheet_dxf(const std::string& path, const Sheet& s, LengthUnit unit) {
  if (!finite_sheet(s)) return "cannot write " + path + ": a size or place on the drawing is not a finite number";
  DL_Dxf dxf;
  errno = 0;
  const std::unique_ptr<DL_WriterA> dw(dxf.out(path.c_str(), DL_Codes::AC1015));
  if (!dw) return "cannot write " + path + ": " + (errno != 0 ? std::strerror(errno) : "it cannot be opened");
  const double text_height = s.texts.empty() ? 1.0 : s.texts.front().height;
  write_header(dxf, *dw, s, unit);
  write_tables(dxf, *dw, s, text_height);
  write_blocks(dxf, *dw, s);
  dw->sectionEntities();
  for (const Line& l : s.lines) write_line(dxf, *dw, l);
  for (const Circle& c : s.circles) {
    dxf.writeCircle(*dw, DL_CircleData(c.centre.x, c.centre.y, 0.0, c.radius), on(c.layer));
  }
  for (const Text& t : s.texts) write_text(dxf, *dw, t);
  for (std::size_t i = 0; i < s.dimensions.size(); ++i) write_dimension(*dw, s.dimensions[i], i);
  dw->sectionEnd();
  dxf.writeObjects(*dw);
  dxf.writeObjectsEnd(*dw);
  dw->dxfEOF();
  dw->close();
  if (!ends_complete(path)) return "cannot write " + path + ": the file could not be completed";
  return "";
}

}  // namespace brevantis
