// Scratch folders of runs killed outright (SIGKILL leaves no chance to
// remove them) are swept by the next run that makes one; a live run's, a
// folder of another prefix and a folder that is no run's stay.
#include "fullwave/scratch_folder.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace brevantis::fullwave {
namespace {

struct Tmpdir {
  explicit Tmpdir(const fs::path& p) : path(p) {
    fs::remove_all(path);
    fs::create_directories(path);
    const char* old = getenv("TMPDIR");
    if (old != nullptr) before = old;
    had = old != nullptr;
    setenv("TMPDIR", path.c_str(), 1);
  }
  ~Tmpdir() {
    if (had) {
      setenv("TMPDIR", before.c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
    fs::remove_all(path);
  }
  fs::path path;
  std::string before;
  bool had = false;
};

// A run that makes its scratch folder and is killed: the folder's path.
std::string killed_run(const std::string& prefix, const fs::path& report) {
  const pid_t child = fork();
  if (child == 0) {
    ScratchFolder s;
    if (!s.make(prefix).empty()) _exit(1);
    std::ofstream(report) << s.path();
    std::ofstream(fs::path(s.path()) / "port_ut1a") << "0 0\n";
    raise(SIGKILL);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  std::string path;
  std::ifstream(report) >> path;
  return path;
}

TEST(ScratchFolder, AKilledRunsFolderIsSweptByTheNextAndOnlyIt) {
  const Tmpdir tmp(fs::temp_directory_path() / ("brevantis-sweep-" + std::to_string(getpid())));
  ScratchFolder live;
  ASSERT_EQ(live.make("brevantis-fullwave"), "");
  const std::string dead = killed_run("brevantis-fullwave", tmp.path / "report");
  ASSERT_TRUE(fs::exists(dead));
  const std::string other = killed_run("brevantis-spacemap", tmp.path / "report");
  const fs::path no_lock = tmp.path / "brevantis-fullwave-abcdef";
  fs::create_directories(no_lock);

  ScratchFolder next;
  ASSERT_EQ(next.make("brevantis-fullwave"), "");
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(live.path()));
  EXPECT_TRUE(fs::exists(other));
  EXPECT_TRUE(fs::exists(no_lock));
  EXPECT_TRUE(fs::exists(next.path()));
}

TEST(ScratchFolder, GoesWithEverythingInIt) {
  const Tmpdir tmp(fs::temp_directory_path() / ("brevantis-sweep-" + std::to_string(getpid())));
  std::string path;
  {
    ScratchFolder s;
    ASSERT_EQ(s.make("brevantis-fullwave"), "");
    path = s.path();
    fs::create_directories(fs::path(path) / "coarse-port1");
    std::ofstream(fs::path(path) / "coarse-port1" / "port_ut1a") << "0 0\n";
  }
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace brevantis::fullwave
