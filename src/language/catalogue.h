// A compiled message catalogue (a gettext .mo file) held in memory, and its
// lookups: by the English text, optionally with a context. A lookup hashes
// the text once and compares it with one entry; it allocates nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "language/plural_rule.h"

struct Catalogue {
  // The file's bytes; entries are offsets into them, so a copy stays whole.
  std::string bytes;
  struct Entry {
    uint32_t hash = 0;
    uint32_t keyOffset = 0, keyLength = 0;
    uint32_t valueOffset = 0, valueLength = 0;
  };
  // Open addressing; a power of two long, an empty slot has keyLength kNoEntry.
  std::vector<Entry> slots;
  PluralRule plural;
};

inline constexpr uint32_t kNoEntry = UINT32_MAX;

// Reads a .mo file's bytes into `catalogue`. Empty when it reads, else one
// sentence on what is wrong (the catalogue is then left empty).
std::string readCatalogue(std::string bytes, Catalogue& catalogue);

// The translation of `english` (with `context` when not empty): all its plural
// forms, each ended by a NUL. Null when the catalogue has none.
const char* findTranslation(const Catalogue& catalogue, std::string_view context, std::string_view english,
                            size_t* length = nullptr);

// The number of messages it holds, its header left out.
size_t messageCount(const Catalogue& catalogue);
