#include "solid/solid_tools.hpp"

#include <BRepAlgoAPI_Cut.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>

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

}  // namespace brevantis
