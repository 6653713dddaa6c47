// The default output folders sit beside library.json in every set-up the
// launcher runs in, as the engine puts them.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <string>

#include "library/library_file.h"
#include "library/output_folders.h"

namespace {

// SDL returns an allocated string that the caller must free, or null on failure, so the text is
// copied first. The path ends with a separator, which is why the cases below append a name
// directly.
std::string currentFolder() {
  char* current = SDL_GetCurrentDirectory();
  std::string text = current ? current : "";
  SDL_free(current);
  return text;
}

TEST(OutputFolders, AFolderAndANameJoinWithThePlatformsSeparator) {
  struct Case {
    const char* folder;
    const char* joined;
  };
#ifdef _WIN32
  // Either slash at the end counts as a separator here, so none is added after "Z:/games/".
  const Case cases[] = {
      {"Z:\\games\\world\\games", "Z:\\games\\world\\games\\flint"},
      {"Z:\\games\\world\\games\\", "Z:\\games\\world\\games\\flint"},
      {"Z:/games/", "Z:/games/flint"},
      {"", "flint"},
  };
#else
  // The root keeps its single slash, and an empty folder gives the bare name, not a path from the
  // root.
  const Case cases[] = {
      {"/home/me/games", "/home/me/games/flint"},
      {"/home/me/games/", "/home/me/games/flint"},
      {"/", "/flint"},
      {"", "flint"},
  };
#endif
  for (const Case& c : cases) EXPECT_EQ(joinPath(c.folder, "flint"), c.joined) << c.folder;
}

TEST(OutputFolders, SitBesideTheLibraryFile) {
  struct Case {
    const char* setUp;
    std::string libraryPath;
    const char* subfolder;
    std::string expected;
  };
  // These cases run on every platform, so the separator has to follow the library path and not the
  // system. Relative paths are made absolute from the current folder.
  const Case cases[] = {
      {"./dev run", "/home/me/korvane/build/demo/library.json", "logs", "/home/me/korvane/build/demo/logs"},
      {"built launcher beside its library", "/opt/korvane/library.json", "games", "/opt/korvane/games"},
      {"the Windows folder", "C:\\Korvane\\library.json", "art-cache", "C:\\Korvane\\art-cache"},
      {"Windows path with forward slashes", "D:/Games/Korvane/library.json", "saves", "D:/Games/Korvane/saves"},
      {"relative library path", "library.json", "games", currentFolder() + "games"},
      {"relative folder", "demo/library.json", "logs", currentFolder() + "demo/logs"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(defaultOutputFolder(c.libraryPath, c.subfolder), c.expected) << c.setUp;
  }
}

TEST(OutputFolders, TheGamesFolderIsTheStoredOneWhenThereIsOne) {
  Library library;
  // An empty buildFolder means none is stored, so the default beside the library file is used.
  EXPECT_EQ(gamesFolderOf(library, "/opt/korvane/library.json"), "/opt/korvane/games");
  library.buildFolder = "/mnt/fast/built";
  EXPECT_EQ(gamesFolderOf(library, "/opt/korvane/library.json"), "/mnt/fast/built");
  library.buildFolder = "/" + std::string(600, 'b');
  // The stored path has 601 characters, and the result is cut to 511.
  EXPECT_EQ(gamesFolderOf(library, "/opt/korvane/library.json").size(), 511u);
}

}  // namespace
