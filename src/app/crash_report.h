// Crash reports: a short text the launcher writes into its logs folder when it
// crashes (release, build id, the faulting address and a backtrace of
// addresses), which scripts/read_crash_report.py turns into function names and
// lines with the release's symbols archive, and the sentence the next start shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What a report says. Plain pointers and numbers: it is filled and written from
// inside a crash, where nothing may be allocated.
struct CrashFacts {
  const char* release = "";
  const char* program = "";   // the running program's file name
  const char* platform = "";  // "linux-x64" or "windows-x64"
  const char* buildId = "";   // the build id (Linux) or the program's own identity (Windows)
  const char* cause = "";     // "SIGSEGV", "exception 0xc0000005", ...
  std::uintptr_t faultAddress = 0;
  bool hasAccessedAddress = false;
  std::uintptr_t accessedAddress = 0;
  // The program's image in memory, so that each address can be given as an
  // offset into it, which is what its debug information is read by.
  std::uintptr_t imageStart = 0;
  std::uintptr_t imageSize = 0;
  const std::uintptr_t* frames = nullptr;
  std::size_t frameCount = 0;
};

// Writes the report's text into `out` (at most `capacity` bytes, cut short when
// it does not fit) and returns its length. Allocates nothing.
std::size_t formatCrashReport(const CrashFacts& facts, char* out, std::size_t capacity);

// The backtrace from the fault on: a walk made inside the crash handler starts
// with the handler's own frames and the system's, so the frames before the one
// at `faultAddress` are dropped; when the walk never reached it, the backtrace
// is that address alone. Writes at most `count` + 1 addresses into `out` and
// returns how many. Allocates nothing.
std::size_t framesFromFault(const std::uintptr_t* walked, std::size_t count, std::uintptr_t faultAddress,
                            std::uintptr_t* out);

// The report's file name for a crash at `unixSeconds`: "launcher-crash-" and
// twelve digits, so that names sort as times do. Allocates nothing.
void crashReportName(std::int64_t unixSeconds, char* out, std::size_t capacity);

// From now on a crash writes its report into `logsFolder` (ends in the
// separator; made when missing). Called again, only the folder changes. False
// in a build with a sanitizer, whose own report is the better one: nothing is
// installed there.
bool installCrashHandler(const std::string& logsFolder);

// The sentence to show when `logsFolder` holds a report newer than the last one
// shown, or an empty text. The report counts as shown from then on.
std::string takeCrashNotice(const std::string& logsFolder);

struct LauncherState;
struct Library;

// The folder crash reports go to: the library's logs folder, or its default
// beside the library file; ends in the separator.
std::string crashReportFolder(const Library& library, const std::string& libraryPath);

// Once the library is read: crashes are reported into its logs folder, and a
// report from an earlier run is told in the message bubble.
void watchForCrashes(LauncherState& state);

inline constexpr const char* kCrashNotice =
    "The launcher closed unexpectedly last time and wrote a crash report to its logs folder.";
