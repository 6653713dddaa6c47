// Where the launcher keeps what it writes: beside itself in a portable install,
// in the user's own application data when its folder is read-only.
#pragma once

#include <string>

// Whether a file can be created in `folder` (which ends in the separator): a
// real try, since permissions alone do not tell (read-only media, rights
// granted to administrators only, a folder marked read-only).
bool folderIsWritable(const std::string& folder);

// The user's own folder for the launcher, created when missing: the local
// application data folder's "Korvane" on Windows (game builds are large and
// belong to this PC, not to a roaming profile), SDL's preference folder
// elsewhere. Empty when neither is known.
std::string userStorageFolder();

// `baseFolder` when it can be written (or nothing else is known), else the
// user's folder. Both end in the path separator.
std::string findStorageFolder(const std::string& baseFolder);
