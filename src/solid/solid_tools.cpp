#include "solid/solid_tools.hpp"

#include <BRepAlgoAPI_Cut.hxx>
#include <Message.hxx>
#include <Interface_Static.hxx>
#include <Message_Messenger.hxx>
#include <STEPControl_Controller.hxx>

namespace brevantis {

TopoDS_Shape cut_all(const TopoDS_Shape& shape, const TopTools_ListOfShape& tools) {
  TopTools_ListOfShape arguments;
  arguments.Append(shape);
  BRepAlgoAPI_Cut cut;
  cut.SetArguments(arguments);
  cut.SetTools(tools);
  cut.Build();
  if (!cut.IsDone() || cut.HasErrors()) return TopoDS_Shape();
  return cut.Shape();
}

std::unique_lock<std::mutex> hold_writer() {
  static std::mutex m;
  std::unique_lock<std::mutex> hold(m);
  Message::DefaultMessenger()->ChangePrinters().Clear();
  return hold;
}

void set_step_writer(bool millimetres) {
  STEPControl_Controller::Init();
  const char* unit = millimetres ? "MM" : "INCH";
  Interface_Static::SetCVal("xstep.cascade.unit", unit);
  Interface_Static::SetCVal("write.step.unit", unit);
  Interface_Static::SetCVal("write.step.schema", "AP214IS");
}

}  // namespace brevantis
