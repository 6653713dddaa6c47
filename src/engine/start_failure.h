// Why an engine process could not be started, in plain words.
#pragma once

#include <string>
#include <vector>

// What the file system says about the program of `args`: an empty command, a
// program that is not there or is a folder. Empty when it cannot tell.
std::string startFailureCause(const std::vector<std::string>& args);
