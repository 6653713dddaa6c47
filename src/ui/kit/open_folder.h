// Showing a folder in the system's file manager through a "file://" address.
#pragma once

#include <string>

struct GameEntry;
struct LauncherState;

// "file://" and the folder, with " ", "#", "%" and "?" percent-encoded and
// backslashes turned into slashes, so the shell gets the whole path.
std::string folderUrl(const std::string& folder);

// The folder a path stands for: itself when it is a directory, else the part
// before its last slash or backslash (the whole path when it has none).
std::string folderOfPath(const std::string& path, bool isDirectory);

// Opens the path's folder; problems go to the message bubble.
void openFolder(LauncherState& state, const std::string& path);

// The Manage menu's folder of a game: the built program's folder, else the
// recorded disc path.
std::string gameFolder(const GameEntry& game);
void openGameFolder(LauncherState& state, const GameEntry& game);
