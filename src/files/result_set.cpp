#include "files/result_set.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>

#include "text/write_whole.hpp"

namespace fs = std::filesystem;

namespace brevantis {

namespace {

constexpr const char* kLock = "lock";
constexpr const char* kCurrent = "current";
constexpr const char* kSetPattern = "set-XXXXXX";
constexpr const char* kCache = "cache";

std::string error_text(int error) { return std::strerror(error); }

// What a link of the tool's leads to: ".tool/current/NAME".
std::string link_target(const std::string& tool, const std::string& name) {
  return "." + tool + "/" + kCurrent + "/" + name;
}

std::optional<std::string> read_link(const fs::path& p) {
  char target[4096];
  const ssize_t n = ::readlink(p.c_str(), target, sizeof target);
  if (n <= 0 || n == static_cast<ssize_t>(sizeof target)) return std::nullopt;
  return std::string(target, static_cast<std::size_t>(n));
}

// Whether p is one of the tool's links, and then the result it names.
std::optional<std::string> result_of_link(const std::string& tool, const fs::path& p) {
  const std::optional<std::string> target = read_link(p);
  const std::string name = p.filename().string();
  if (target && *target == link_target(tool, name)) return name;
  return std::nullopt;
}

// A fresh folder inside `in` named from kSetPattern.
std::string make_set_folder(const fs::path& in, fs::path& out) {
  std::string name = (in / kSetPattern).string();
  if (::mkdtemp(name.data()) == nullptr) return error_text(errno);
  // Readable as any folder the user makes (mkdtemp makes it private).
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(name.c_str(), 0777 & ~mask);
  out = name;
  return "";
}

// Replaces whatever is at `at` by a symbolic link to `target`, in one rename.
int link_into_place(const std::string& target, const fs::path& at) {
  const fs::path temporary = at.parent_path() / ("." + at.filename().string() + ".link-" + std::to_string(::getpid()));
  Leftover leftover(temporary.string());
  ::unlink(temporary.c_str());
  if (::symlink(target.c_str(), temporary.c_str()) != 0) return errno;
  if (::rename(temporary.c_str(), at.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return error;
  }
  return 0;
}

int write_new_file(const fs::path& p, const std::string& text) {
  const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return errno;
  int error = write_whole(fd, text);
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

void sync_folder(const fs::path& p) {
  const int fd = ::open(p.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

ResultSet::~ResultSet() {
  if (!switched_) abandon();
}

std::string ResultSet::problem(const std::string& name, const std::string& why) const {
  return "cannot write " + (fs::path(shown_) / name).string() + ": " + why;
}

std::string ResultSet::open(const std::string& folder, const std::string& tool, bool force) {
  shown_ = folder;
  tool_ = tool;
  folder_ = folder;
  store_ = folder_ / ("." + tool);
  force_ = force;
  std::error_code ec;

  const fs::file_status status = fs::status(folder_, ec);
  if (fs::exists(status)) {
    if (!fs::is_directory(status)) return "cannot write into " + folder + ": it is not a folder";
  } else {
    // Made level by level, so that a failed run removes exactly what it made.
    std::vector<fs::path> missing;
    for (fs::path p = fs::absolute(folder_, ec).lexically_normal(); !p.empty() && !fs::exists(p, ec);
         p = p.parent_path()) {
      missing.push_back(p);
      if (p == p.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
      if (::mkdir(it->c_str(), 0777) != 0 && errno != EEXIST) {
        const int error = errno;
        abandon();
        return "cannot make the folder " + folder + ": " + error_text(error);
      }
      made_.push_back(*it);
      leftovers_.emplace_back(it->string());
    }
  }
  opened_ = true;

  struct stat info {};
  if (::lstat(store_.c_str(), &info) != 0) {
    if (::mkdir(store_.c_str(), 0777) != 0) {
      const int error = errno;
      abandon();
      return "cannot write into " + folder + ": " + error_text(error);
    }
    made_store_ = true;
    leftovers_.emplace_back(store_.string());
    leftovers_.emplace_back((store_ / kLock).string());
  } else if (!S_ISDIR(info.st_mode)) {
    return "cannot write into " + folder + ": ." + tool + " in it is not the tool's own folder";
  }

  long holder = 0;
  const std::string locked = take_lock((store_ / kLock).string(), lock_, holder);
  if (locked == kLockBusy) {
    made_store_ = false;  // the other run's
    return folder + " is being written by another run of " + tool +
           (holder > 0 ? " (process " + std::to_string(holder) + ")" : "") +
           "; try again when it has finished";
  }
  if (!locked.empty()) {
    abandon();
    return locked;
  }
  remove_leftovers();

  if (!force_) {
    std::vector<std::string> results;
    for (const auto& e : fs::directory_iterator(folder_, ec)) {
      if (result_of_link(tool_, e.path())) results.push_back(e.path().filename().string());
    }
    std::sort(results.begin(), results.end());
    if (!results.empty()) {
      return folder + " already holds results (" + results.front() + "); give --force to replace them";
    }
  }
  return "";
}

// Under the lock, anything in the tool's folder but the lock, the current
// link, the set it leads to and the cache was left by a run that ended
// early; so is a link of the tool's to a result the current set lacks.
void ResultSet::remove_leftovers() {
  std::error_code ec;
  const std::optional<std::string> current = read_link(store_ / kCurrent);
  std::vector<fs::path> gone;
  for (const auto& e : fs::directory_iterator(store_, ec)) {
    const std::string name = e.path().filename().string();
    if (name == kLock || name == kCurrent || name == kCache || (current && name == *current)) continue;
    gone.push_back(e.path());
  }
  for (const fs::path& p : gone) fs::remove_all(p, ec);

  std::vector<fs::path> dangling;
  for (const auto& e : fs::directory_iterator(folder_, ec)) {
    const std::string name = e.path().filename().string();
    if (result_of_link(tool_, e.path()) && !fs::exists(e.path(), ec)) dangling.push_back(e.path());
    // A link being put in place by a run that ended early.
    if (name.size() > 1 && name[0] == '.' && name.find(".link-") != std::string::npos) {
      const std::optional<std::string> target = read_link(e.path());
      if (target && target->rfind("." + tool_ + "/" + kCurrent + "/", 0) == 0) dangling.push_back(e.path());
    }
  }
  for (const fs::path& p : dangling) ::unlink(p.c_str());
}

std::string ResultSet::write_set(const std::vector<OutputFile>& files) {
  remove_leftovers_on_signal();
  if (const std::string why = make_set_folder(store_, set_); !why.empty()) return problem("." + tool_, why);
  leftovers_.emplace_back(set_.string());
  for (const OutputFile& f : files) {
    const fs::path relative = fs::path(f.path).lexically_normal();
    if (relative.empty() || relative.is_absolute() || *relative.begin() == "..") {
      return problem(f.path, "not a name within the folder");
    }
    fs::path at = set_;
    for (auto part = relative.begin(); std::next(part) != relative.end(); ++part) {
      at /= *part;
      if (::mkdir(at.c_str(), 0777) == 0) {
        leftovers_.emplace_back(at.string());
      } else if (errno != EEXIST) {
        return problem(f.path, error_text(errno));
      }
    }
    at = set_ / relative;
    leftovers_.emplace_back(at.string());
    if (const int error = write_new_file(at, f.text); error != 0) return problem(f.path, error_text(error));
  }
  return "";
}

// Results at their names as plain files (of an earlier version of the tool,
// or anyone's when forced) go into the set in force as they are, and a link
// takes their place: every name shows the same bytes before and after.
std::string ResultSet::move_in_plain_results(const std::vector<std::string>& names) {
  if (names.empty()) return "";
  std::error_code ec;
  if (!read_link(store_ / kCurrent)) {
    fs::path first;
    if (const std::string why = make_set_folder(store_, first); !why.empty()) return problem("." + tool_, why);
    if (const int error = link_into_place(first.filename().string(), store_ / kCurrent); error != 0) {
      return problem(names.front(), "its folder cannot hold symbolic links, through which the results change as a "
                                    "whole (" + error_text(error) + ")");
    }
  }
  made_store_ = false;  // it now holds results
  const fs::path in_force = store_ / *read_link(store_ / kCurrent);
  for (const std::string& name : names) {
    const fs::path at = folder_ / name;
    if (fs::exists(at, ec)) {
      const fs::path copy = store_ / ("copy-" + std::to_string(::getpid()));
      Leftover leftover(copy.string());
      fs::remove(copy, ec);
      if (!fs::copy_file(at, copy, ec) || ::rename(copy.c_str(), (in_force / name).c_str()) != 0) {
        fs::remove(copy, ec);
        return problem(name, ec ? ec.message() : error_text(errno));
      }
    }
    if (const int error = link_into_place(link_target(tool_, name), at); error != 0) {
      return problem(name, error_text(error));
    }
  }
  return "";
}

std::string ResultSet::link_result(const std::string& name) {
  const fs::path at = folder_ / name;
  if (result_of_link(tool_, at)) return "";
  if (const int error = link_into_place(link_target(tool_, name), at); error != 0) {
    if (error == EPERM || error == EOPNOTSUPP || error == ENOSYS) {
      return problem(name, "its folder cannot hold symbolic links, through which the results change as a whole");
    }
    return problem(name, error_text(error));
  }
  return "";
}

std::string ResultSet::switch_to_set() {
  const fs::path current = store_ / kCurrent;
  const fs::path next = store_ / ("current.new-" + std::to_string(::getpid()));
  Leftover leftover(next.string());
  ::unlink(next.c_str());
  if (::symlink(set_.filename().c_str(), next.c_str()) != 0) return problem("." + tool_, error_text(errno));
  keep_if_linked(current.string(), set_.string());
  if (::rename(next.c_str(), current.c_str()) != 0) {
    const int error = errno;
    keep_none();
    ::unlink(next.c_str());
    return problem("." + tool_, error_text(error));
  }
  switched_ = true;
  leftovers_.clear();
  keep_none();
  sync_folder(store_);
  return "";
}

std::vector<std::string> ResultSet::remove_stale_links(const std::vector<std::string>& names) {
  std::error_code ec;
  std::vector<std::string> stale;
  for (const auto& e : fs::directory_iterator(folder_, ec)) {
    const std::optional<std::string> name = result_of_link(tool_, e.path());
    if (name && std::find(names.begin(), names.end(), *name) == names.end()) stale.push_back(*name);
  }
  std::sort(stale.begin(), stale.end());
  for (const std::string& name : stale) ::unlink((folder_ / name).c_str());
  return stale;
}

std::string ResultSet::replace(const std::vector<OutputFile>& files, const std::string& kept,
                               std::vector<std::string>& removed) {
  removed.clear();
  if (!opened_ || !lock_.held()) return "the result folder " + shown_ + " is not open";
  std::error_code ec;
  // The results' names in the folder, in the order given.
  std::vector<std::string> names;
  for (const OutputFile& f : files) {
    const std::string first = fs::path(f.path).lexically_normal().begin()->string();
    if (std::find(names.begin(), names.end(), first) == names.end()) names.push_back(first);
    if (!kept.empty() && fs::equivalent(kept, folder_ / f.path, ec)) {
      return "the result " + (fs::path(shown_) / f.path).string() + " would replace the design file " + kept;
    }
  }

  std::vector<std::string> plain;
  for (const std::string& name : names) {
    const fs::path at = folder_ / name;
    struct stat info {};
    if (::lstat(at.c_str(), &info) != 0) {
      if (errno == ENOENT) continue;
      return problem(name, error_text(errno));
    }
    if (result_of_link(tool_, at)) continue;
    if (S_ISDIR(info.st_mode)) return problem(name, "it is a folder");
    if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) return problem(name, "it is not a regular file");
    struct stat through {};
    if (S_ISLNK(info.st_mode) && ::stat(at.c_str(), &through) == 0 && !S_ISREG(through.st_mode)) {
      return problem(name, "it leads to something that is not a regular file");
    }
    if (!force_) return shown_ + " already holds results (" + name + "); give --force to replace them";
    plain.push_back(name);
  }

  std::string why = write_set(files);
  if (why.empty()) why = move_in_plain_results(plain);
  for (const std::string& name : names) {
    if (why.empty()) why = link_result(name);
  }
  if (why.empty()) why = switch_to_set();
  if (!why.empty()) {
    abandon();
    return why;
  }
  removed = remove_stale_links(names);
  // The old set: everything in the tool's folder but the lock and the set now in force.
  remove_leftovers();
  lock_.release();
  return "";
}

fs::path ResultSet::cache_folder() const { return store_ / kCache; }

void ResultSet::abandon() {
  std::error_code ec;
  if (!set_.empty() && !switched_) {
    fs::remove_all(set_, ec);
    set_.clear();
  }
  leftovers_.clear();
  if (made_store_) {
    // Links made for the new set lead nowhere now; they go with the folder.
    remove_leftovers();
    if (fs::exists(store_ / kCache, ec)) {
      ::unlink((store_ / kLock).c_str());
    } else {
      fs::remove_all(store_, ec);
    }
    made_store_ = false;
  } else if (opened_ && lock_.held()) {
    remove_leftovers();
  }
  lock_.release();
  for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
    if (::rmdir(it->c_str()) != 0) break;
  }
  made_.clear();
}

}  // namespace brevantis
