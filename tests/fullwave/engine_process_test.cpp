// The engine as a child process, with stand-ins for it (shell scripts run as
// the engine is) that misbehave: one that ignores SIGTERM, one that closes
// its output and goes on, one that prints without end. Every wait ends, and
// what is kept of the output stays bounded.
#include "fullwave/engine_process.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace brevantis::fullwave {
namespace {

class StandInEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("brevantis-engine-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  EngineCall engine(const std::string& body) {
    const fs::path script = folder / "engine.sh";
    std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
    chmod(script.c_str(), 0755);
    EngineCall call{script.string(), folder.string(), "model.xml", 1};
    call.stop_grace_seconds = 0.3;
    return call;
  }

  fs::path folder;
};

struct Stubborn {
  std::string name, body;
};

const Stubborn kStubborn[] = {
    {"ignores_sigterm", "trap '' TERM\necho started\nwhile :; do sleep 0.05; done"},
    {"closes_its_output_and_goes_on", "trap '' TERM\nexec >/dev/null 2>&1\nwhile :; do sleep 0.05; done"},
    {"its_children_ignore_sigterm", "trap '' TERM\n(while :; do sleep 0.05; done) &\nwait"},
};

class StubbornEngine : public StandInEngine, public ::testing::WithParamInterface<Stubborn> {};

// Asked to stop, an engine that will not is killed after the grace period.
TEST_P(StubbornEngine, IsKilledAfterTheGracePeriod) {
  int asked = 0;
  std::string log;
  const std::string problem = run_engine(engine(GetParam().body), [](const EngineStatus&) {},
                                         [&] { return ++asked > 2; }, log);
  EXPECT_EQ(problem, "stopped");
}

INSTANTIATE_TEST_SUITE_P(Engines, StubbornEngine, ::testing::ValuesIn(kStubborn),
                         [](const auto& info) { return info.param.name; });

// 40 MB of output, most of it one line without end: the log keeps its head
// and tail, and the failure's message only the last of it.
TEST_F(StandInEngine, KeepsABoundedLogOfAnEngineThatPrintsWithoutEnd) {
  std::string log;
  const std::string problem = run_engine(
      engine("echo first line\nhead -c 20000000 /dev/zero | tr '\\0' x\nyes 'a line again' | head -n 2000000\n"
             "echo the last line\nexit 3"),
      [](const EngineStatus&) {}, [] { return false; }, log);
  EXPECT_LE(log.size(), kKeptLogHead + kKeptLogTail + 100);
  EXPECT_EQ(log.rfind("first line\n", 0), 0u);
  EXPECT_NE(log.find("bytes of the engine's output left out"), std::string::npos);
  EXPECT_NE(problem.find("the last line"), std::string::npos) << problem.substr(0, 200);
  EXPECT_LT(problem.size(), 2200u);
}

TEST_F(StandInEngine, ASilentEngineThatEndsWellGivesNoProblem) {
  std::string log;
  EXPECT_EQ(run_engine(engine("exit 0"), [](const EngineStatus&) {}, [] { return false; }, log), "");
  EXPECT_NE(run_engine(engine("exit 1"), [](const EngineStatus&) {}, [] { return false; }, log), "");
}

}  // namespace
}  // namespace brevantis::fullwave
