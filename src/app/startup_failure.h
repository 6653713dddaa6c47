// The dialog every fatal start-up error goes through.
#pragma once

#include <string>

// Prints the message and shows the failure dialog; the caller then returns 90.
void showStartupFailure(const std::string& message, const std::string& baseFolder);

// `folder` as the user can find it: a relative one is put after the current
// folder it is read from.
std::string absoluteFolder(const std::string& folder);
