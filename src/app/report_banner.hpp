#pragma once
// The records shared by the reports: the report banner that heads every
// report, and the dimensions table of the dimensional and frequency reports.
// Each goes to the console and, when to_file, also to the report file `unit`.

#include <cstdint>

#include "state/design_state.hpp"
#include "text/channels.hpp"

namespace brevantis {

void write_report_banner(Channels& ch, const DesignState& st, int32_t unit, bool to_file);
void write_dimensions_table(Channels& ch, const DesignState& st, int32_t unit, bool to_file);

// The dashed rule that closes a report.
inline constexpr const char* kReportRule = "(6X,72(1H-))";
inline constexpr const char* kQuarterWavelength =
    "(/,15X,'Quarter Wavelength =',F9.4,' Inches at',F9.4,' GHz.')";
inline constexpr const char* kMinimumLength = "(15X,'Minimum length of Coupler =',F9.3,' Inches.')";

}  // namespace brevantis
