#include "app/run_program.hpp"

#include <exception>
#include <memory>
#include <new>
#include <string>

#include "app/driver.hpp"
#include "text/channels.hpp"
#include "text/fatal_fault.hpp"

namespace brevantis {

int run_program(std::istream& in, std::ostream& out, std::ostream& err, const Clock& clock) {
  Channels ch(in, out);
  std::string fault;
  try {
    auto st = std::make_unique<DesignState>();
    auto dv = std::make_unique<DriverVars>();
    brevantis_main(ch, *st, *dv, clock);
    ch.flush_console();
  } catch (const FatalFault& f) {
    fault = describe_fault(f);
  } catch (const std::bad_alloc&) {
    fault = std::string(kFaultPrefix) + "out of memory\n";
  } catch (const std::exception& e) {
    // No other exception is expected; it still ends the run as a fault does.
    fault = std::string(kFaultPrefix) + e.what() + "\n";
  }
  // Everything written so far stays written: the console and the report
  // files are flushed before the fault is reported.
  ch.close_all();
  if (fault.empty()) return 0;
  err << fault;
  err.flush();
  return 2;
}

}  // namespace brevantis
