#include "solid/assembly_solid.hpp"

#include <APIHeaderSection_MakeHeader.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <Standard_Failure.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TDF_Label.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopLoc_Location.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Ax2.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cmath>

#include "solid/solid_tools.hpp"

namespace brevantis {

namespace {

TopoDS_Shape block(const Box3& b) {
  return BRepPrimAPI_MakeBox(gp_Pnt(b.x0, b.y0, b.z0), b.x1 - b.x0, b.y1 - b.y0, b.z1 - b.z0).Shape();
}

// A box grown by d along one axis ('x', 'z') or every axis, so that a tool
// passes through the faces it opens.
Box3 grown(Box3 b, double d, char axis) {
  if (axis == 'x' || axis == 'a') b.x0 -= d, b.x1 += d;
  if (axis == 'a') b.y0 -= d, b.y1 += d;
  if (axis == 'z' || axis == 'a') b.z0 -= d, b.z1 += d;
  return b;
}

TopoDS_Shape lower_body(const CouplerParts& c) {
  TopTools_ListOfShape tools;
  Box3 bore = grown(c.lower_bore, c.t, 'x');
  bore.z1 += c.t;  // open to the plate
  tools.Append(block(bore));
  return cut_all(block({0, 0, 0, c.length, c.width, c.lower_top}), tools);
}

TopoDS_Shape plate(const CouplerParts& c, const WallPart& p) {
  TopTools_ListOfShape tools;
  for (const PartHole& h : p.holes) {
    const gp_Ax2 axis(gp_Pnt(h.x, h.y, c.lower_top - c.t), gp_Dir(0, 0, 1));
    tools.Append(BRepPrimAPI_MakeCylinder(axis, h.diameter / 2, 3 * c.t).Shape());
  }
  const TopoDS_Shape wall = block({0, 0, c.lower_top, c.length, c.width, c.upper_bottom});
  return tools.IsEmpty() ? wall : cut_all(wall, tools);
}

TopoDS_Shape upper_body(const CouplerParts& c) {
  TopTools_ListOfShape tools;
  Box3 bore = c.upper_bore;
  bore.z0 -= c.t;  // open to the plate
  tools.Append(block(bore));
  for (const Box3& r : c.risers) {
    Box3 up = r;
    up.z0 -= c.t;
    up.z1 += c.t;
    tools.Append(block(up));
  }
  return cut_all(block({0, 0, c.upper_bottom, c.length, c.width, c.top}), tools);
}

TopoDS_Shape flange(const FlangePart& f) {
  TopTools_ListOfShape tools;
  const double thickness = f.axis == 'x' ? f.outline.x1 - f.outline.x0 : f.outline.z1 - f.outline.z0;
  tools.Append(block(grown(f.bore, thickness, f.axis)));
  const gp_Dir along = f.axis == 'x' ? gp_Dir(1, 0, 0) : gp_Dir(0, 0, 1);
  for (const BoltHole& b : f.bolts) {
    // From beyond one face to beyond the other, whichever face the centre is on.
    const gp_Pnt start = f.axis == 'x' ? gp_Pnt(f.outline.x0 - thickness, b.y, b.z) : gp_Pnt(b.x, b.y, f.outline.z0 - thickness);
    tools.Append(BRepPrimAPI_MakeCylinder(gp_Ax2(start, along), f.bolt_diameter / 2, 3 * thickness).Shape());
  }
  return cut_all(block(f.outline), tools);
}

// The wedge: its full section at x0, its top falling to the plate at x1.
TopoDS_Shape wedge(const LoadPart& l) {
  BRepBuilderAPI_MakePolygon side;
  side.Add(gp_Pnt(l.x0, l.y0, l.z0));
  side.Add(gp_Pnt(l.x1, l.y0, l.z0));
  side.Add(gp_Pnt(l.x0, l.y0, l.z1));
  side.Close();
  const TopoDS_Face face = BRepBuilderAPI_MakeFace(side.Wire());
  return BRepPrimAPI_MakePrism(face, gp_Vec(0, l.y1 - l.y0, 0)).Shape();
}

std::string flange_name(const CouplerParts& c, const FlangePart& f) {
  return "FLANGE PORT " + std::to_string(f.port) + " " + c.standard->name;
}

}  // namespace

std::vector<std::string> assembly_part_names(const CouplerParts& c) {
  std::vector<std::string> names{"LOWER BODY", "PLATE", "UPPER BODY"};
  for (const FlangePart& f : c.flanges) names.push_back(flange_name(c, f));
  if (!c.loads.empty()) names.push_back("LOAD");
  return names;
}

std::string write_assembly_step(const std::string& path, const WallPart& p, const CouplerParts& c,
                                const SolidStamp& stamp) {
  const auto hold = hold_writer();
  try {
    std::vector<TopoDS_Shape> shapes{lower_body(c), plate(c, p), upper_body(c)};
    for (const FlangePart& f : c.flanges) shapes.push_back(flange(f));
    for (const LoadPart& l : c.loads) shapes.push_back(wedge(l));
    const std::vector<std::string> names = assembly_part_names(c);
    for (const TopoDS_Shape& s : shapes) {
      if (s.IsNull()) return "cannot write " + path + ": a part's bores and holes cannot be cut";
    }
    set_step_writer(p.unit == LengthUnit::mm);

    Handle(TDocStd_Document) doc;
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
    const Handle(XCAFDoc_ShapeTool) tool = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    const TDF_Label assembly = tool->NewShape();
    TDataStd_Name::Set(assembly, TCollection_ExtendedString(stamp.name.c_str()));
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      const TDF_Label part = tool->AddShape(shapes[i], false);
      TDataStd_Name::Set(part, TCollection_ExtendedString(names[i].c_str()));
      tool->AddComponent(assembly, part, TopLoc_Location());
    }
    tool->UpdateAssemblies();

    STEPCAFControl_Writer writer;
    writer.SetNameMode(true);
    writer.SetColorMode(false);
    writer.SetLayerMode(false);
    if (!writer.Transfer(doc, STEPControl_AsIs)) {
      XCAFApp_Application::GetApplication()->Close(doc);
      return "cannot write " + path + ": the assembly does not convert to STEP";
    }
    APIHeaderSection_MakeHeader header(writer.ChangeWriter().Model());
    header.SetName(new TCollection_HAsciiString(stamp.name.c_str()));
    header.SetTimeStamp(new TCollection_HAsciiString(stamp.timestamp.c_str()));
    header.SetAuthorValue(1, new TCollection_HAsciiString(""));
    header.SetOrganizationValue(1, new TCollection_HAsciiString(""));
    header.SetOriginatingSystem(new TCollection_HAsciiString("brevantis-design"));
    header.SetAuthorisation(new TCollection_HAsciiString(""));
    const bool written = writer.Write(path.c_str()) == IFSelect_RetDone;
    XCAFApp_Application::GetApplication()->Close(doc);
    if (!written) return "cannot write " + path;
  } catch (const Standard_Failure& e) {
    return "cannot write " + path + ": " + e.GetMessageString();
  }
  return "";
}

}  // namespace brevantis
