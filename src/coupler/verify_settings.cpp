#include "coupler/verify_settings.hpp"

#include "coupler/design_checker.hpp"

namespace brevantis {

namespace {
constexpr int64_t kMostListed = 101;
constexpr int64_t kMostProcesses = 256;
}

std::vector<double> VerifySettings::listed(double fg1, double fg2) const {
  std::vector<double> f;
  for (int32_t k = 0; k < frequencies; ++k) f.push_back(fg1 + (fg2 - fg1) * k / (frequencies - 1));
  return f;
}

std::string check_verify(const DesignFile& f, std::optional<VerifySettings>& out) {
  out.reset();
  if (!f.has_verify) return "";
  std::vector<std::string> cautions;
  Checker c(f, cautions);
  VerifySettings v;
  if (f.engine.given()) {
    const std::vector<std::string_view> engines{"fem", "openems"};
    const std::optional<std::size_t> engine = c.word("verify.engine", f.engine, engines);
    if (!engine) return c.problem();
    v.engine = std::string(engines[*engine]);
  }
  if (f.mesh.given()) {
    const std::vector<std::string_view> fem{"coarse", "fine", "xfine", "converged"};
    const std::vector<std::string_view> openems{"coarse", "fine", "xfine", "xxfine", "converged"};
    const std::optional<std::size_t> mesh = c.word("verify.mesh", f.mesh, v.engine == "fem" ? fem : openems);
    if (!mesh) return c.problem();
    v.mesh = std::string((v.engine == "fem" ? fem : openems)[*mesh]);
  }
  if (f.processes.given()) {
    const int64_t n = *f.processes.value;
    if (n < 1 || n > kMostProcesses) {
      c.fault("verify.processes", f.processes.place, "must be from 1 to " + std::to_string(kMostProcesses));
      return c.problem();
    }
    if (v.engine != "fem") {
      c.fault("verify.processes", f.processes.place, "is for engine = \"fem\" (openEMS runs as one process)");
      return c.problem();
    }
    v.processes = static_cast<int32_t>(n);
  }
  if (f.verify_frequencies.given()) {
    const int64_t n = *f.verify_frequencies.value;
    if (n < 2 || n > kMostListed) {
      c.fault("verify.frequencies", f.verify_frequencies.place,
              "must be from 2 to " + std::to_string(kMostListed) + " (the band's edges and the frequencies between)");
      return c.problem();
    }
    v.frequencies = static_cast<int32_t>(n);
  }
  out = v;
  return "";
}

}  // namespace brevantis
