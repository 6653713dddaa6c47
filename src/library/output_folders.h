// Where the engine puts built games, saves, logs and art when the library names
// no folder: beside library.json, as the path given to the engine names it.
#pragma once

#include <string>

struct Library;

// The folder of the library file, absolute and ending in a separator.
std::string libraryFolderOf(const std::string& libraryPath);

// The default of one output folder ("games", "saves", "logs", "art-cache").
std::string defaultOutputFolder(const std::string& libraryPath, const std::string& subfolder);

// The platform's separator between a folder and what is in it.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif
// `name` inside `folder`, joined with the platform's separator unless the
// folder already ends in one.
std::string joinPath(const std::string& folder, const std::string& name);

// The library's build folder, or the default one; at most 511 bytes, as the build field holds.
std::string gamesFolderOf(const Library& library, const std::string& libraryPath);
