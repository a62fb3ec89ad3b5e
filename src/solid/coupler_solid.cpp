#include "solid/coupler_solid.hpp"

#include "solid/solid_tools.hpp"

#include <APIHeaderSection_MakeHeader.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Writer.hxx>
#include <Standard_Failure.hxx>
#include <StepBasic_Product.hxx>
#include <StepData_StepModel.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax2.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <cmath>

namespace brevantis {

namespace {

bool finite_part(const WallPart& p) {
  for (const double v : {p.length, p.width, p.side_wall, p.guide_width, p.guide_height, p.wall}) {
    if (!std::isfinite(v) || v <= 0) return false;
  }
  for (const PartHole& h : p.holes) {
    if (!std::isfinite(h.x) || !std::isfinite(h.y) || !std::isfinite(h.diameter) || h.diameter <= 0) return false;
  }
  return true;
}

TopoDS_Shape body(const WallPart& p) {
  const double t = p.wall, a = p.guide_width, b = p.guide_height;
  const TopoDS_Shape block = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), p.length, p.width, 2 * b + 3 * t).Shape();
  TopTools_ListOfShape tools;
  // Each guide's inside runs past the block's ends, and each hole's cylinder
  // from inside one guide to inside the other, so no tool shares a face with
  // the block and the cut leaves the ends open.
  const double past = t;
  for (const double floor : {t, 2 * t + b}) {
    tools.Append(BRepPrimAPI_MakeBox(gp_Pnt(-past, p.side_wall, floor), p.length + 2 * past, a, b).Shape());
  }
  for (const PartHole& h : p.holes) {
    const gp_Ax2 axis(gp_Pnt(h.x, h.y, t + b / 2), gp_Dir(0, 0, 1));
    tools.Append(BRepPrimAPI_MakeCylinder(axis, h.diameter / 2, b + t).Shape());
  }
  return cut_all(block, tools);
}

}  // namespace

bool solid_models_available() { return true; }

std::string write_coupler_step(const std::string& path, const WallPart& part, const SolidStamp& stamp) {
  if (!finite_part(part)) return "cannot write " + path + ": a size or place of the body is not a positive finite number";
  const auto hold = hold_writer();
  try {
    const TopoDS_Shape shape = body(part);
    if (shape.IsNull()) return "cannot write " + path + ": the holes cannot be cut from the body";
    set_step_writer(part.unit == LengthUnit::mm);
    Interface_Static::SetCVal("write.step.product.name", stamp.name.c_str());
    STEPControl_Writer writer;
    if (writer.Transfer(shape, STEPControl_ManifoldSolidBrep) != IFSelect_RetDone) {
      return "cannot write " + path + ": the body does not convert to STEP";
    }
    // The library numbers the products of a process ("name 1", "name 2");
    // the file names its product alone, whatever was written before it.
    const Handle(StepData_StepModel) model = writer.Model();
    const Handle(TCollection_HAsciiString) product = new TCollection_HAsciiString(stamp.name.c_str());
    for (Standard_Integer i = 1; i <= model->NbEntities(); ++i) {
      const Handle(StepBasic_Product) p = Handle(StepBasic_Product)::DownCast(model->Value(i));
      if (p.IsNull()) continue;
      p->SetId(product);
      p->SetName(product);
    }
    APIHeaderSection_MakeHeader header(writer.Model());
    header.SetName(new TCollection_HAsciiString(stamp.name.c_str()));
    header.SetTimeStamp(new TCollection_HAsciiString(stamp.timestamp.c_str()));
    header.SetAuthorValue(1, new TCollection_HAsciiString(""));
    header.SetOrganizationValue(1, new TCollection_HAsciiString(""));
    header.SetOriginatingSystem(new TCollection_HAsciiString("brevantis-design"));
    header.SetAuthorisation(new TCollection_HAsciiString(""));
    if (writer.Write(path.c_str()) != IFSelect_RetDone) return "cannot write " + path;
  } catch (const Standard_Failure& e) {
    return "cannot write " + path + ": " + e.GetMessageString();
  }
  return "";
}

}  // namespace brevantis
