// Starts a windowed program on the X display and watches its window: the
// time from the start to the first frame on screen (the window's centre no
// longer black), then its CPU use while it is left alone, then its peak
// resident memory once it has been asked to quit.
//   first_frame_probe [--press KEYS] [--latency N] [--burst TEXT] TITLE SETTLE_MS IDLE_MS COMMAND...
// prints: first_frame_ms=F idle_cpu_percent=C raster_cpu_percent=P peak_rss_kb=R
// main_cpu_ms=M (the main thread's CPU time while it was measured)
// where P is the part of C spent in a software rasterizer's own threads
// (Mesa's llvmpipe on a virtual display).
// --press sends the comma-separated X key names to the window after the
// settle time, before the measuring. --latency then presses Right and Left in
// turn N times, each after half a second of rest, and adds key_frame_ms=L:
// the median time from a key press to the first change on screen. --burst
// then types TEXT a key every 10 ms and adds burst_frames=F burst_ms=B: the
// frames presented and the time from the last key sent to the last change
// on screen, once the picture has stood still for half a second. With
// KV_FRAME_COUNTER naming the file in which the program counts its frames, it
// adds counted_frames=N, the frames drawn while it was measured.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

Window findWindow(Display* display, Window under, const char* title) {
  char* name = nullptr;
  if (XFetchName(display, under, &name) && name) {
    bool match = std::strcmp(name, title) == 0;
    XFree(name);
    if (match) return under;
  }
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) found = findWindow(display, children[i], title);
  if (children) XFree(children);
  return found;
}

bool showsAFrame(Display* display, Window window) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(display, window, &a) || a.map_state != IsViewable) return false;
  XImage* image = XGetImage(display, window, a.width / 2, a.height / 2, 1, 1, AllPlanes, ZPixmap);
  if (!image) return false;
  unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return (pixel & 0xFFFFFF) != 0;
}

// User and system time from a /proc stat file, in seconds.
double statSeconds(const std::string& path) {
  std::ifstream stat(path);
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  size_t end = text.rfind(')');
  if (end == std::string::npos) return 0;
  // Fields after the name: state is the 3rd, utime the 14th, stime the 15th.
  const char* p = text.c_str() + end + 2;
  unsigned long utime = 0, stime = 0;
  std::sscanf(p, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime);
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double cpuSeconds(pid_t pid) { return statSeconds("/proc/" + std::to_string(pid) + "/stat"); }

// The main thread's alone: the one whose id is the process's.
double mainThreadSeconds(pid_t pid) {
  return statSeconds("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat");
}

// The same for the process's rasterizer threads alone.
double rasterSeconds(pid_t pid) {
  double total = 0;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    if (name.rfind("llvmpipe", 0) == 0) total += statSeconds(task.path() / "stat");
  }
  return total;
}

long frameCount() {
  const char* file = std::getenv("KV_FRAME_COUNTER");
  if (!file) return 0;
  std::ifstream in(file);
  long frames = 0;
  in >> frames;
  return frames;
}

// Down and up, as a person's short press.
void pressKey(Display* display, Window window, const std::string& name) {
  XKeyEvent key{};
  key.display = display;
  key.window = window;
  key.root = DefaultRootWindow(display);
  key.time = CurrentTime;
  key.same_screen = True;
  key.keycode = XKeysymToKeycode(display, XStringToKeysym(name.c_str()));
  for (int type : {KeyPress, KeyRelease}) {
    key.type = type;
    XEvent event{};
    event.xkey = key;
    XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
  }
  XFlush(display);
}

std::vector<char> windowPixels(Display* display, Window window) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(display, window, &a)) return {};
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                            AllPlanes, ZPixmap);
  if (!image) return {};
  std::vector<char> pixels(image->data, image->data + image->bytes_per_line * image->height);
  XDestroyImage(image);
  return pixels;
}

// Median milliseconds from a key press to the first changed picture.
double keyToFrameMs(Display* display, Window window, int presses) {
  std::vector<double> times;
  for (int i = 0; i < presses; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::vector<char> before = windowPixels(display, window);
    const Clock::time_point pressed = Clock::now();
    pressKey(display, window, i % 2 == 0 ? "Right" : "Left");
    while (Clock::now() - pressed < std::chrono::seconds(5)) {
      if (windowPixels(display, window) != before) {
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - pressed).count());
        break;
      }
    }
  }
  if (times.empty()) return -1;
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Frames and milliseconds from the last key of a fast burst to the last change on screen.
std::pair<long, double> burstToFrame(Display* display, Window window, const std::string& text) {
  for (char c : text) {
    pressKey(display, window, c == ' ' ? std::string("space") : std::string(1, c));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const Clock::time_point sent = Clock::now();
  const long framesSent = frameCount();
  std::vector<char> last = windowPixels(display, window);
  Clock::time_point changed = sent;
  long framesChanged = framesSent;
  while (Clock::now() - changed < std::chrono::milliseconds(500) && Clock::now() - sent < std::chrono::seconds(10)) {
    std::vector<char> now = windowPixels(display, window);
    if (now != last) {
      changed = Clock::now();
      framesChanged = frameCount();
      last = std::move(now);
    }
  }
  return {framesChanged - framesSent, std::chrono::duration<double, std::milli>(changed - sent).count()};
}

}  // namespace

int main(int argc, char** argv) {
  std::string press, burst;
  int presses = 0;
  while (argc > 2 && std::strncmp(argv[1], "--", 2) == 0) {
    if (std::strcmp(argv[1], "--press") == 0) press = argv[2];
    if (std::strcmp(argv[1], "--latency") == 0) presses = std::atoi(argv[2]);
    if (std::strcmp(argv[1], "--burst") == 0) burst = argv[2];
    argc -= 2;
    argv += 2;
  }
  if (argc < 5) {
    std::fputs("usage: first_frame_probe TITLE SETTLE_MS IDLE_MS COMMAND...\n", stderr);
    return 2;
  }
  const char* title = argv[1];
  const int settleMs = std::atoi(argv[2]), idleMs = std::atoi(argv[3]);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fputs("first_frame_probe: no X display\n", stderr);
    return 1;
  }
  XSetErrorHandler(ignoreErrors);
  const Clock::time_point start = Clock::now();
  pid_t pid;
  if (posix_spawnp(&pid, argv[4], nullptr, nullptr, argv + 4, environ) != 0) return 1;
  double firstFrameMs = -1;
  Window window = 0;
  while (Clock::now() - start < std::chrono::seconds(60)) {
    // Looked up anew each time: SDL may replace its window for the renderer's sake.
    window = findWindow(display, DefaultRootWindow(display), title);
    if (window && showsAFrame(display, window)) {
      firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      break;
    }
    if (waitpid(pid, nullptr, WNOHANG) == pid) return 1;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
  std::stringstream keys(press);
  for (std::string name; std::getline(keys, name, ',');) {
    pressKey(display, window, name);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  double before = cpuSeconds(pid), rasterBefore = rasterSeconds(pid), mainBefore = mainThreadSeconds(pid);
  const long framesBefore = frameCount();
  Clock::time_point idleStart = Clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(idleMs));
  double used = cpuSeconds(pid) - before, raster = rasterSeconds(pid) - rasterBefore;
  const double mainUsed = mainThreadSeconds(pid) - mainBefore;
  const long frames = frameCount() - framesBefore;
  double idleSeconds = std::chrono::duration<double>(Clock::now() - idleStart).count();
  const double keyMs = presses > 0 ? keyToFrameMs(display, window, presses) : 0.0;
  const std::pair<long, double> burstShown = burst.empty() ? std::pair<long, double>{0, 0.0} : burstToFrame(display, window, burst);
  kill(pid, SIGTERM);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  XCloseDisplay(display);
  std::printf("first_frame_ms=%.1f idle_cpu_percent=%.2f raster_cpu_percent=%.2f peak_rss_kb=%ld counted_frames=%ld "
              "key_frame_ms=%.1f main_cpu_ms=%.1f burst_frames=%ld burst_ms=%.1f\n",
              firstFrameMs, idleMs > 0 ? 100.0 * used / idleSeconds : 0.0,
              idleMs > 0 ? 100.0 * raster / idleSeconds : 0.0, usage.ru_maxrss, frames, keyMs, 1000.0 * mainUsed,
              burstShown.first, burstShown.second);
  return firstFrameMs < 0 ? 1 : 0;
}
