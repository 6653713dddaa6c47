/*
 * Turns the facts of a crash into report text, and on a later start tells the user about it. The
 * formatting half writes through one bounded cursor into the caller's buffer and allocates
 * nothing, so a crash handler can call it. From takeCrashNotice on, the code uses std::string and
 * SDL and belongs to normal running. The halves meet in the file name, whose padded digits let the
 * newest report be found by comparing strings.
 */
#include "app/crash_report.h"

#include <SDL3/SDL.h>

#include "engine/engine_runs.h"
#include "library/library_file.h"
#include "library/output_folders.h"
#include "ui/launcher_state.h"

namespace {

struct Text {
  char* out;
  std::size_t capacity;
  std::size_t length = 0;

  void put(const char* s) {
    for (; *s; ++s) {
      // Length stops at capacity - 1, so once the buffer is full every later put adds nothing.
      if (length + 1 >= capacity) return;
      out[length++] = *s;
    }
    out[length] = '\0';
  }
  void hex(std::uintptr_t value, int digits) {
    // Room for "0x", two digits per byte and the terminator: `digits` may be at most 16 on a
    // 64-bit build.
    char buf[2 + 2 * sizeof(std::uintptr_t) + 1];
    int n = 0;
    buf[n++] = '0';
    buf[n++] = 'x';
    for (int i = digits - 1; i >= 0; --i) buf[n++] = "0123456789abcdef"[(value >> (4 * i)) & 0xf];
    buf[n] = '\0';
    put(buf);
  }
  // An address, and its offset into the program when it lies inside it.
  void address(const CrashFacts& f, std::uintptr_t a) {
    hex(a, 16);
    // The first comparison keeps the subtraction from wrapping, and comparing the offset with the
    // size avoids computing an end address that could overflow.
    if (f.imageSize != 0 && a >= f.imageStart && a - f.imageStart < f.imageSize) {
      put(" ");
      put(f.program);
      put("+");
      std::uintptr_t offset = a - f.imageStart;
      // Leading zeros are dropped but one digit stays: offset 0 gives 0x0, 0x1a2b gives four
      // digits.
      int digits = 1;
      while (digits < 16 && (offset >> (4 * digits)) != 0) ++digits;
      hex(offset, digits);
    }
    put("\n");
  }
};

}  // namespace

std::size_t formatCrashReport(const CrashFacts& f, char* out, std::size_t capacity) {
  if (capacity == 0) return 0;
  out[0] = '\0';
  Text t{out, capacity};
  t.put("Korvane launcher crash report\nrelease: ");
  t.put(f.release);
  t.put("\nprogram: ");
  t.put(f.program);
  t.put("\nplatform: ");
  t.put(f.platform);
  t.put("\nbuild id: ");
  t.put(f.buildId[0] ? f.buildId : "none");
  t.put("\ncause: ");
  t.put(f.cause);
  t.put("\nfaulting address: ");
  t.address(f, f.faultAddress);
  if (f.hasAccessedAddress) {
    t.put("accessed address: ");
    t.hex(f.accessedAddress, 16);
    t.put("\n");
  }
  t.put("backtrace:\n");
  for (std::size_t i = 0; i < f.frameCount; ++i) {
    t.put("  ");
    t.address(f, f.frames[i]);
  }
  return t.length;
}

std::size_t framesFromFault(const std::uintptr_t* walked, std::size_t count, std::uintptr_t faultAddress,
                            std::uintptr_t* out) {
  std::size_t first = 0;
  while (first < count && walked[first] != faultAddress) ++first;
  // Even an empty walk yields one frame, so `out` needs room for an address when `count` is 0.
  if (first == count) {
    out[0] = faultAddress;
    return 1;
  }
  std::size_t n = 0;
  for (std::size_t i = first; i < count; ++i) out[n++] = walked[i];
  return n;
}

void crashReportName(std::int64_t unixSeconds, char* out, std::size_t capacity) {
  if (capacity == 0) return;
  char digits[13];
  // Negative times become 0. The digits are filled from the right with zeros in front, so
  // 1700000000 gives 001700000000.
  std::uint64_t v = unixSeconds < 0 ? 0 : static_cast<std::uint64_t>(unixSeconds);
  for (int i = 11; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  digits[12] = '\0';
  Text t{out, capacity};
  t.put("launcher-crash-");
  t.put(digits);
  t.put(".txt");
}

std::string takeCrashNotice(const std::string& logsFolder) {
  int count = 0;
  char** names = SDL_GlobDirectory(logsFolder.c_str(), "launcher-crash-*.txt", 0, &count);
  std::string newest;
  for (int i = 0; names && i < count; ++i) {
    std::string name = names[i];
    // 15 characters of prefix, 12 digits and 4 of ".txt" make 31; names of another length would
    // not sort by time.
    if (name.size() == 31 && name > newest) newest = name;
  }
  SDL_free(names);
  if (newest.empty()) return {};
  // The name of the last report shown; names sort as their times do.
  const std::string told = logsFolder + "launcher-crash.shown";
  std::string last;
  std::size_t size = 0;
  if (void* data = SDL_LoadFile(told.c_str(), &size)) {
    last.assign(static_cast<const char*>(data), size);
    SDL_free(data);
  }
  // Also silent when the report last told was deleted and only older ones remain.
  if (!last.empty() && newest <= last) return {};
  // When this write fails the notice is still returned, and the next start shows it again.
  if (SDL_IOStream* f = SDL_IOFromFile(told.c_str(), "wb")) {
    SDL_WriteIO(f, newest.data(), newest.size());
    SDL_CloseIO(f);
  }
  return kCrashNotice;
}

std::string crashReportFolder(const Library& library, const std::string& libraryPath) {
  std::string folder = library.logsFolder.empty() ? defaultOutputFolder(libraryPath, "logs") : library.logsFolder;
  if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) {
#ifdef _WIN32
    folder += '\\';
#else
    folder += '/';
#endif
  }
  return folder;
}

void watchForCrashes(LauncherState& state) {
  const std::string folder = crashReportFolder(state.library, state.places.libraryPath);
  installCrashHandler(folder);
  const std::string notice = takeCrashNotice(folder);
  if (!notice.empty()) showToast(state.runs, notice);
}
