#pragma once
// What the solid writers share: a block cut by tools, and the process-wide
// hold on OpenCASCADE's settings while a file is written.

#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Shape.hxx>

#include <mutex>

namespace brevantis {

// The shape less every tool; a null shape when the cut fails.
TopoDS_Shape cut_all(const TopoDS_Shape& shape, const TopTools_ListOfShape& tools);

// OpenCASCADE's settings are the process's: one writer at a time. Taking it
// also silences the library, which reports to standard output unless told
// not to (the tools' output is their summary alone).
std::unique_lock<std::mutex> hold_writer();

// The STEP writer's unit and schema, set once its controller is (a writer
// takes them when it is made); under hold_writer.
void set_step_writer(bool millimetres);

}  // namespace brevantis
