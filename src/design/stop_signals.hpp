#pragma once
// Ctrl-C (SIGINT), SIGTERM, SIGHUP and SIGQUIT caught while a long run is under way, so that
// the run can stop its child processes, remove its scratch files and leave
// the result folder as it was. The handlers only note the signal; the
// previous ones come back when this object goes.

namespace brevantis {

class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal caught, or 0.
  static int caught();
  // The signal in the words of the message: "Ctrl-C", "SIGTERM", ...
  static const char* name(int signal);
};

}  // namespace brevantis
