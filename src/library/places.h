// Where the launcher, its library and the engine's folders are, as start-up
// settles them.
#pragma once

#include <string>

struct Places {
  std::string baseFolder;
  // Where the library, kit and default output folders live: `baseFolder`
  // unless that is read-only. Ends in the separator.
  std::string storageFolder;
  std::string libraryPath;
  std::string fontsFolder;
  std::string gamesFolder;
  std::string dataFolder;
  std::string sharedFolder;
  // The stop file's name beside the library; a capture takes one of its own,
  // so that it never stops the build of a window open on the same library.
  std::string stopFileName = ".build.stop";
};
