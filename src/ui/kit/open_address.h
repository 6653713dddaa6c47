// Web pages the launcher opens only on sites it trusts.
#pragma once

#include <string>

// Pages of other projects on the code-hosting site, and of this project's
// releases; both prefixes are build settings.
const char* codeSitePrefix();
const char* releaseSitePrefix();

// Whether `url` begins with `prefix` and names something beyond it.
bool addressUnderPrefix(const std::string& url, const std::string& prefix);

// Opens `url` in the system's browser when it lies under `prefix`; any other
// address is ignored. Returns whether it was handed to the system.
bool openAddressUnder(const std::string& url, const std::string& prefix);
