// Crashes on purpose, with the launcher's crash handler installed.
//   crash_probe LOGS_FOLDER write|abort
// Exits 77 when this build reports no crash (a sanitizer's build).
#include <SDL3/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/crash_report.h"

namespace {

// Each kept out of line, so that the report names it.
__attribute__((noinline)) void writeThroughNull(volatile int* where) { *where = 7; }

__attribute__((noinline)) void crashBy(const char* how) {
  volatile int* nowhere = nullptr;
  if (std::strcmp(how, "abort") == 0) std::abort();
  writeThroughNull(nowhere);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: crash_probe LOGS_FOLDER write|abort\n");
    return 2;
  }
  if (!installCrashHandler(argv[1])) return 77;
  crashBy(argv[2]);
  return 0;
}
