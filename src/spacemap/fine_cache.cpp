#include "spacemap/fine_cache.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fullwave/result_check.hpp"
#include "text/write_whole.hpp"

namespace fs = std::filesystem;

namespace brevantis::spacemap {

namespace {

constexpr const char* kColumnsLine = "columns";

std::string exact(double v) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%a", v);
  return buffer;
}

// FNV-1a: a file name from the key; the key inside the file decides.
uint64_t key_hash(const std::string& key) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char ch : key) {
    h ^= ch;
    h *= 1099511628211ull;
  }
  return h;
}

// The number a word writes, when the whole word is one.
std::optional<double> whole_number(const std::string& word) {
  char* end = nullptr;
  const double v = std::strtod(word.c_str(), &end);
  if (word.empty() || end != word.c_str() + word.size()) return std::nullopt;
  return v;
}

}  // namespace

std::string evaluation_key(const tuning::Coupler& c, const std::vector<float>& f, const std::string& settings) {
  std::string key = "settings " + settings + "\n";
  key += "guide " + exact(c.st.blk3.a) + " " + exact(c.st.blk3.b) + " " + exact(c.st.blk3.t) + " pair " +
         exact(c.st.blk3.pair) + " holes " + std::to_string(c.st.blk3.ntotal) + "\n";
  for (int32_t k = 1; k <= c.st.blk3.ntotal; ++k) {
    key += "hole " + exact(c.dia(k)) + " " + exact(c.edge(k)) + " " + exact(c.al(k)) + "\n";
  }
  key += "frequencies";
  for (float x : f) key += " " + exact(x);
  return key + "\n";
}

std::string evaluation_text(const std::string& key, const Columns& columns) {
  std::string text = key + kColumnsLine + "\n";
  for (const fullwave::Column& col : columns) {
    for (std::size_t p = 0; p < col.size(); ++p) {
      text += (p == 0 ? "" : " ") + exact(col[p].real()) + " " + exact(col[p].imag());
    }
    text += "\n";
  }
  return text + "end\n";
}

std::optional<Columns> columns_of(const std::string& text, const std::string& key, std::size_t frequencies) {
  const std::string head = key + kColumnsLine + "\n";
  if (text.compare(0, head.size(), head) != 0) return std::nullopt;
  std::istringstream in(text.substr(head.size()));
  Columns out;
  std::string line;
  while (std::getline(in, line) && line != "end") {
    std::istringstream parts(line);
    fullwave::Column col;
    for (auto& value : col) {
      std::string re, im;
      if (!(parts >> re >> im)) return std::nullopt;
      const std::optional<double> r = whole_number(re), i = whole_number(im);
      if (!r || !i) return std::nullopt;
      value = {*r, *i};
    }
    std::string more;
    if (parts >> more) return std::nullopt;
    out.push_back(col);
  }
  if (line != "end" || out.size() != frequencies) return std::nullopt;
  return out;
}

FineCache::FineCache(std::string folder, std::string settings)
    : folder_(std::move(folder)), settings_(std::move(settings)) {}

std::string FineCache::path_of(const std::string& key) const {
  char name[32];
  std::snprintf(name, sizeof name, "%016" PRIx64 ".txt", key_hash(key));
  return (fs::path(folder_) / name).string();
}

std::optional<Columns> FineCache::find(const tuning::Coupler& c, const std::vector<float>& f) const {
  std::string damage;
  return find(c, f, damage);
}

std::optional<Columns> FineCache::find(const tuning::Coupler& c, const std::vector<float>& f,
                                       std::string& damage) const {
  damage.clear();
  const std::string key = evaluation_key(c, f, settings_);
  std::ifstream in(path_of(key), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  std::optional<Columns> columns = columns_of(text.str(), key, f.size());
  if (!columns) damage = "not a whole evaluation of this coupler";
  return columns;
}

void FineCache::discard(const tuning::Coupler& c, const std::vector<float>& f) const {
  ::unlink(path_of(evaluation_key(c, f, settings_)).c_str());
}

std::string FineCache::writable() const {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) return "cannot make " + folder_ + ": " + ec.message();
  const std::string probe = (fs::path(folder_) / (".probe-" + std::to_string(::getpid()))).string();
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return "cannot write in " + folder_ + ": " + std::strerror(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return "";
}

std::string FineCache::keep(const tuning::Coupler& c, const std::vector<float>& f, const Columns& columns) const {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) return "cannot make " + folder_ + ": " + ec.message();
  const std::string key = evaluation_key(c, f, settings_);
  const std::string path = path_of(key);
  const std::string temporary = path + ".new-" + std::to_string(::getpid());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return "cannot write " + temporary + ": " + std::strerror(errno);
  int error = write_whole(fd, evaluation_text(key, columns));
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return "cannot write " + path + ": " + std::strerror(error);
  }
  return "";
}

ColumnModel cached(const ColumnModel& inner, const FineCache& cache, int& made, int& replayed,
                   std::string& problem, const std::function<void(const std::string&)>& caution) {
  return [inner, cache, &made, &replayed, &problem, caution](
             const tuning::Coupler& c, const std::vector<float>& f) -> std::optional<Columns> {
    std::string damage;
    if (std::optional<Columns> kept = cache.find(c, f, damage)) {
      damage = fullwave::columns_problem(*kept, std::vector<double>(f.begin(), f.end()));
      if (damage.empty()) {
        ++replayed;
        return kept;
      }
    }
    if (!damage.empty()) {
      caution("a kept full-wave evaluation is no result (" + damage + "): discarded and run again");
      cache.discard(c, f);
    }
    std::optional<Columns> columns = inner(c, f);
    if (!columns) return std::nullopt;
    ++made;
    const std::string why = cache.keep(c, f, *columns);
    if (!why.empty() && problem.empty()) problem = why;
    return columns;
  };
}

}  // namespace brevantis::spacemap
