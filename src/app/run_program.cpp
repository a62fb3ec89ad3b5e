#include "app/run_program.hpp"

#include <memory>

#include "app/driver.hpp"
#include "text/channels.hpp"
#include "text/fatal_fault.hpp"

namespace brevantis {

int run_program(std::istream& in, std::ostream& out, std::ostream& err, const Clock& clock) {
  Channels ch(in, out);
  auto st = std::make_unique<DesignState>();
  auto dv = std::make_unique<DriverVars>();
  try {
    brevantis_main(ch, *st, *dv, clock);
  } catch (const FatalFault& fault) {
    // Everything written so far stays written: the console and the report
    // files are flushed before the fault is reported.
    ch.flush_console();
    ch.close_all();
    err << describe_fault(fault);
    err.flush();
    return 2;
  }
  ch.flush_console();
  ch.close_all();
  return 0;
}

}  // namespace brevantis
