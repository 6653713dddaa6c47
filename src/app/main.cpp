// Process entry: SDL builds the UTF-8 argument vector and calls main.
#include <SDL3/SDL.h>
#define SDL_MAIN_HANDLED
#include <SDL3/SDL_main.h>

#include <memory>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#endif

#include "app/command_line.h"
#include "app/crash_report.h"
#include "app/play_only.h"
#include "app/storage_folder.h"
#include "app/window_loop.h"
#include "library/library_file.h"
#include "ui/launcher_state.h"

namespace {

int launcherMain(int argc, char** argv) {
  const char* base = SDL_GetBasePath();
  std::string baseFolder = base ? base : "";
  // A read-only install folder sends the library, kit and output folders to
  // the user's own folder; the program's own files stay where they are.
  const std::string storageFolder = findStorageFolder(baseFolder);
  LaunchOptions options;
  options.libraryFile = storageFolder + "library.json";
  if (!parseCommandLine(argc, argv, options)) return kExitCommandLine;
  // Until the library names its own logs folder, crashes are reported beside it.
  installCrashHandler(crashReportFolder(Library{}, options.libraryFile));
  std::vector<std::string> engineCommand = findEngineCommand(options, baseFolder);
  if (!options.playId.empty()) return runPlayOnly(options, engineCommand);
  applyWindowDefaults(options, baseFolder, storageFolder);
  // Workers still finishing hold only the shared slots, never the state itself.
  auto state = std::make_unique<LauncherState>();
  state->places.storageFolder = storageFolder;
  return runWindow(*state, options, baseFolder, engineCommand);
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // Bytes go out as on Linux, without added carriage returns, so relayed engine
  // output stays unchanged. Started from a shortcut there is no descriptor.
  for (std::FILE* stream : {stdout, stderr}) {
    if (_fileno(stream) >= 0) _setmode(_fileno(stream), _O_BINARY);
  }
  // In a console (the companion typed at a prompt) the text goes out as the
  // UTF-8 it is; the console's own code page is given back at the end.
  // The C library writes an unbuffered stream to a console byte by byte,
  // which splits a UTF-8 character into bytes the console cannot read, so
  // such a stream gets a buffer; every message ends in a flush or the exit.
  const UINT consolePage = GetConsoleOutputCP();
  if (consolePage != 0) SetConsoleOutputCP(CP_UTF8);
  for (std::FILE* stream : {stdout, stderr}) {
    if (_fileno(stream) >= 0 && _isatty(_fileno(stream))) std::setvbuf(stream, nullptr, _IOFBF, 4096);
  }
  // SDL reads the wide command line itself and hands over UTF-8.
  (void)argc;
  (void)argv;
  const int code = SDL_RunApp(0, nullptr, launcherMain, nullptr);
  if (consolePage != 0) SetConsoleOutputCP(consolePage);
  return code;
#else
  return SDL_RunApp(argc, argv, launcherMain, nullptr);
#endif
}
