/*
 * Turns a failed start into a sentence by asking the file system about the program named first in
 * the arguments. A bare name is looked up along PATH; a name with a slash or backslash is checked
 * as a path. An empty answer means no cause was found here, and startRunGroup then falls back on
 * SDL's error text.
 */
#include "engine/start_failure.h"

#include <SDL3/SDL.h>

namespace {

#ifdef _WIN32
constexpr char kPathListSeparator = ';';
constexpr const char* kProgramEndings[] = {"", ".exe", ".com"};
#else
constexpr char kPathListSeparator = ':';
constexpr const char* kProgramEndings[] = {""};
#endif

bool isFile(const std::string& path) {
  SDL_PathInfo info;
  return SDL_GetPathInfo(path.c_str(), &info) && info.type == SDL_PATHTYPE_FILE;
}

// Whether a program of this name is in one of the PATH folders.
bool onSearchPath(const std::string& name) {
  const char* path = SDL_getenv("PATH");
  std::string folders = path ? path : "";
  size_t start = 0;
  // `<=` lets an empty last part count: with ':' between folders, "/bin:" gives "/bin" and then,
  // at start 5, the current folder as ".". An unset PATH gives "." alone.
  while (start <= folders.size()) {
    size_t end = folders.find(kPathListSeparator, start);
    if (end == std::string::npos) end = folders.size();
    std::string folder = end > start ? folders.substr(start, end - start) : std::string(1, '.');
    folder += '/';
    folder += name;
    for (const char* ending : kProgramEndings) {
      std::string candidate = folder;
      candidate += ending;
      if (isFile(candidate)) return true;
    }
    start = end + 1;
  }
  return false;
}

}  // namespace

std::string startFailureCause(const std::vector<std::string>& args) {
  if (args.empty() || args[0].empty()) return "its command is empty";
  const std::string& program = args[0];
  if (program.find_first_of("/\\") == std::string::npos) {
    return onSearchPath(program) ? std::string() : "no program named " + program + " was found";
  }
  SDL_PathInfo info;
  if (!SDL_GetPathInfo(program.c_str(), &info)) return program + " does not exist";
  if (info.type == SDL_PATHTYPE_DIRECTORY) return program + " is a folder, not a program";
  return {};
}
