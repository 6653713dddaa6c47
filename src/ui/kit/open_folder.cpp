/*
 * Turns paths into file addresses and hands them to SDL, reporting problems as toasts. openFolder
 * and openGameFolder both check for an empty path and then for existence before they build the
 * address with folderUrl.
 */
#include "ui/kit/open_folder.h"

#include <SDL3/SDL.h>

#include "engine/engine_runs.h"
#include "ui/launcher_state.h"

namespace {

void openUrl(LauncherState& state, const std::string& url) {
  if (!SDL_OpenURL(url.c_str())) showToast(state.runs, std::string("Could not open the folder: ") + SDL_GetError());
}

}  // namespace

std::string folderUrl(const std::string& folder) {
  std::string url = "file://";
  if (folder.empty() || folder[0] != '/') url += '/';
  const char* hex = "0123456789ABCDEF";
  for (char c : folder) {
    if (c == ' ' || c == '#' || c == '%' || c == '?') {
      unsigned char byte = static_cast<unsigned char>(c);
      url += '%';
      // High half of the byte first, then the low half: "#" is 0x23 and gives "%23".
      url += hex[byte >> 4];
      url += hex[byte & 0x0F];
    } else if (c == '\\') {
      url += '/';
    } else {
      url += c;
    }
  }
  return url;
}

std::string folderOfPath(const std::string& path, bool isDirectory) {
  if (isDirectory) return path;
  size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(0, cut);
}

void openFolder(LauncherState& state, const std::string& path) {
  if (path.empty()) {
    showToast(state.runs, "Nothing to open yet");
    return;
  }
  SDL_PathInfo info;
  if (!SDL_GetPathInfo(path.c_str(), &info)) {
    showToast(state.runs, "That place does not exist on this PC");
    return;
  }
  openUrl(state, folderUrl(folderOfPath(path, info.type == SDL_PATHTYPE_DIRECTORY)));
}

std::string gameFolder(const GameEntry& game) {
  // The program path loses its last component without a look at the disk.
  if (game.hasBuild) return folderOfPath(game.details().buildProgram, false);
  return game.details().discFile;
}

void openGameFolder(LauncherState& state, const GameEntry& game) {
  std::string folder = gameFolder(game);
  if (folder.empty()) {
    showToast(state.runs, "No folder recorded for this game yet");
    return;
  }
  SDL_PathInfo info;
  if (!SDL_GetPathInfo(folder.c_str(), &info)) {
    showToast(state.runs, "That folder does not exist on this PC");
    return;
  }
  // Encoded like openFolder, so a "#" or "?" in a folder name does not cut the address short.
  openUrl(state, folderUrl(folder));
}
