#include "plots/png_render.hpp"

#if BREVANTIS_PNG

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace brevantis {

namespace {

struct Unref {
  void operator()(RsvgHandle* h) const { g_object_unref(h); }
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
  void operator()(GError* e) const { g_error_free(e); }
};

cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

std::string reason(GError* error) {
  const std::unique_ptr<GError, Unref> owned(error);
  return error ? std::string(": ") + error->message : std::string();
}

std::string render(const std::string& svg, int width, int height, std::string& png) {
  GError* error = nullptr;
  const std::unique_ptr<RsvgHandle, Unref> handle(
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error));
  if (!handle) return "the plot could not be read for the PNG" + reason(error);
  const std::unique_ptr<cairo_surface_t, Unref> surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  const std::unique_ptr<cairo_t, Unref> cr(cairo_create(surface.get()));
  const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
  if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error)) {
    return "the plot could not be drawn for the PNG" + reason(error);
  }
  png.clear();
  if (cairo_surface_write_to_png_stream(surface.get(), append, &png) != CAIRO_STATUS_SUCCESS) {
    return "the PNG could not be encoded";
  }
  return "";
}

bool write_all(int fd, const char* data, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, data, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    data += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

}  // namespace

// GLib ends the process (SIGTRAP or SIGABRT) when it cannot allocate memory
// or start a thread, so the picture is drawn in a child process: short of
// memory, the child ends and this program says so in one line.
std::string png_from_svg(const std::string& svg, int width, int height, std::string& png) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return std::string("the PNG could not be drawn: ") + std::strerror(errno);
  const pid_t child = ::fork();
  if (child < 0) {
    const int error = errno;
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    return std::string("the PNG could not be drawn: ") + std::strerror(error);
  }
  if (child == 0) {
    // This program's handlers remove its temporaries; the child has none.
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) ::signal(sig, SIG_DFL);
    ::close(pipe_fds[0]);
    // What GLib and fontconfig print as they fail is not this program's one line.
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, 2);
    std::string bytes;
    const std::string problem = render(svg, width, height, bytes);
    const char verdict = problem.empty() ? 'y' : 'n';
    const std::string& what = problem.empty() ? bytes : problem;
    ::_exit(write_all(pipe_fds[1], &verdict, 1) && write_all(pipe_fds[1], what.data(), what.size()) ? 0 : 1);
  }
  ::close(pipe_fds[1]);
  std::string got;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got.append(buffer, static_cast<size_t>(n));
  }
  ::close(pipe_fds[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status)) {
    return std::string("the PNG could not be drawn: its renderer ended by signal ") + std::to_string(WTERMSIG(status)) +
           " (" + ::strsignal(WTERMSIG(status)) + "), as GLib ends when memory runs short";
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || got.empty()) return "the PNG could not be drawn";
  if (got[0] != 'y') return got.substr(1);
  png = got.substr(1);
  return "";
}

}  // namespace brevantis

#else

namespace brevantis {

std::string png_from_svg(const std::string&, int, int, std::string&) {
  return "this brevantis-export was built without librsvg and writes no PNG (scripts/install-deps.sh installs it)";
}

}  // namespace brevantis

#endif
