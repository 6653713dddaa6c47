/*
 * Turns the path of the library file into the folders for built games and other output. The
 * defaults are made by appending a name straight to the result of libraryFolderOf, which therefore
 * has to keep its closing separator.
 */
#include "library/output_folders.h"

#include <SDL3/SDL.h>

#include "library/library_file.h"

namespace {

bool isAbsolute(const std::string& path) {
  if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return true;
  return path.size() >= 2 && path[1] == ':';
}

}  // namespace

std::string libraryFolderOf(const std::string& libraryPath) {
  size_t cut = libraryPath.find_last_of("/\\");
  // The cut keeps the separator: "lib/library.json" gives "lib/". A bare file name gives an empty
  // folder, which is not absolute, so the result is the current folder itself.
  std::string folder = cut == std::string::npos ? std::string() : libraryPath.substr(0, cut + 1);
  if (isAbsolute(folder)) return folder;
  // A relative library path is taken from the current folder, which the engine shares.
  char* current = SDL_GetCurrentDirectory();
  std::string base = current ? current : "";
  SDL_free(current);
  return base + folder;
}

std::string defaultOutputFolder(const std::string& libraryPath, const std::string& subfolder) {
  return libraryFolderOf(libraryPath) + subfolder;
}

std::string joinPath(const std::string& folder, const std::string& name) {
  // An empty folder gets no separator, since that would turn a relative name into one at the root.
  if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder + name;
  return folder + kPathSeparator + name;
}

std::string gamesFolderOf(const Library& library, const std::string& libraryPath) {
  std::string folder = !library.buildFolder.empty() ? library.buildFolder : defaultOutputFolder(libraryPath, "games");
  if (folder.size() > 511) folder.resize(511);
  return folder;
}
