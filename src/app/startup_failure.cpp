#include "app/startup_failure.h"

#include <SDL3/SDL.h>

#include <cstdio>

void showStartupFailure(const std::string& message, const std::string& baseFolder) {
  std::fprintf(stderr, "launcher: %s\n", message.c_str());
  std::fflush(stderr);
  std::string text = "The launcher could not start.\n\n" + message + "\n\nInstall folder: " +
                     (baseFolder.empty() ? std::string("(unknown)") : baseFolder) +
                     "\n\nCheck that the folder is complete (nothing deleted or blocked by antivirus) and unpack "
                     "the download again.";
  // Without a display there is no box to show; the line above is then all.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Korvane", text.c_str(), nullptr);
}

std::string absoluteFolder(const std::string& folder) {
  const bool rooted = !folder.empty() && (folder[0] == '/' || folder[0] == '\\');
  const bool drive = folder.size() >= 2 && folder[1] == ':';
  if (rooted || drive) return folder;
  char* current = SDL_GetCurrentDirectory();
  // SDL ends the current folder in the separator.
  std::string full = current ? std::string(current) + folder : folder;
  SDL_free(current);
  return full;
}
