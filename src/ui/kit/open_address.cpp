/*
 * Passes an address to the system browser after an exact, case-sensitive prefix comparison.
 */
#include "ui/kit/open_address.h"

#include <SDL3/SDL.h>

#include "build_config.h"

const char* codeSitePrefix() { return KV_CODE_SITE_PREFIX; }
const char* releaseSitePrefix() { return KV_RELEASE_SITE_PREFIX; }

bool addressUnderPrefix(const std::string& url, const std::string& prefix) {
  // An empty prefix matches nothing, and an address equal to the prefix fails too.
  return !prefix.empty() && url.size() > prefix.size() && url.compare(0, prefix.size(), prefix) == 0;
}

bool openAddressUnder(const std::string& url, const std::string& prefix) {
  if (!addressUnderPrefix(url, prefix)) return false;
  return SDL_OpenURL(url.c_str());
}
