#include "app/storage_folder.h"

#include <SDL3/SDL.h>

bool folderIsWritable(const std::string& folder) {
  // Named by this thread, which no other running program shares, so two
  // launchers starting at once do not remove each other's probe.
  const std::string probe = folder + ".write-check-" + std::to_string(SDL_GetCurrentThreadID());
  SDL_IOStream* file = SDL_IOFromFile(probe.c_str(), "wb");
  if (!file) return false;
  SDL_CloseIO(file);
  SDL_RemovePath(probe.c_str());
  return true;
}

std::string userStorageFolder() {
#ifdef _WIN32
  const char* local = SDL_getenv("LOCALAPPDATA");
  if (local && local[0]) {
    std::string folder = std::string(local) + "\\Korvane\\";
    if (SDL_CreateDirectory(folder.c_str())) return folder;
  }
#endif
  char* pref = SDL_GetPrefPath("", "Korvane");
  std::string folder = pref ? pref : "";
  SDL_free(pref);
  return folder;
}

std::string findStorageFolder(const std::string& baseFolder) {
  if (baseFolder.empty() || folderIsWritable(baseFolder)) return baseFolder;
  std::string user = userStorageFolder();
  return user.empty() ? baseFolder : user;
}
