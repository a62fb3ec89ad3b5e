// The analysis table: its header, then one row per sweep frequency, on the
// console and, while the frequency analysis report is stored, in its file.

#include "analysis/rwgcfr.hpp"

#include "analysis/sweep_plan.hpp"
#include "text/channels.hpp"

namespace brevantis {

namespace {

constexpr int32_t kReportUnit = 2;  // the frequency analysis report file

// Four lines: the port names, their underlines, the column titles, a rule.
constexpr const char* kHeader =
    "(7X,'Analysis',3X,'Input Port       Thru Port     Coupled Port    Isolated Port',/,"
    "7X,'Frequency',1X,'============     ===========    ============    =============',/,"
    "9X,'(MHz)',3X,'VSWR   Phase',3('     dB    Phase'),/,"
    "6X,72(1H-))";
constexpr const char* kRow = "(6X,F9.2,F7.3,F8.2,F8.4,F8.2,F8.3,3F8.2)";

}  // namespace

void rwgcfr(Channels& ch, DesignState& st, const ApertureArray& d, const ApertureArray& edge,
            const ApertureArray& al) {
  const Blk2& sweep = st.blk2;
  ch.write_both(kReportUnit, sweep.istor1 == 1, kHeader);

  const int32_t count = sweep_count(sweep.fstart, sweep.fstop, sweep.fstep);
  if (count < 1) return;
  SweepPlan plan;
  plan_sweep(st, d, edge, al, plan);
  leave_last_edge_distance(st, edge);  // as the first frequency leaves it
  FrequencyResponse r;
  for (int32_t ll = 0; ll < count; ++ll) {
    respond(plan, sweep_frequency(sweep.fstart, sweep.fstep, ll), r);
    const PortResponse& p = r.row;
    ch.write_both(kReportUnit, sweep.istor1 == 1, kRow,
                  {p.fmhz, p.vswr, p.vswrp, p.loss, p.lossp, p.coup, p.coupp, p.iso, p.isop});
  }
}

}  // namespace brevantis
