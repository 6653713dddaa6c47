/*
 * Checks a compiled catalogue once in full and indexes it in a hash table, so that lookups can
 * follow stored offsets without range checks. readCatalogue builds the table in a local result and
 * hands it over at the very end, so a failure leaves the caller's catalogue empty. Reading and
 * lookup must hash through the same keyHash, or stored messages are no longer found. The
 * catalogue's header supplies the plural rule and is not stored as a message.
 */
#include "language/catalogue.h"

#include <cstring>

namespace {

constexpr uint32_t kMagic = 0x950412de;
constexpr uint32_t kSwappedMagic = 0xde120495;
// What glues a context to its text in a catalogue's keys.
constexpr char kContextGlue = '\x04';

// Reverses the byte order: 0x950412de becomes 0xde120495, the magic number as read from a file of
// the other byte order.
uint32_t swapped(uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24);
}

struct Reader {
  const std::string& bytes;
  bool swap = false;
  bool word(size_t at, uint32_t& out) const {
    // The first test keeps the subtraction from wrapping below zero. The copy is by memcpy because
    // an offset from the file need not be aligned.
    if (at > bytes.size() || bytes.size() - at < 4) return false;
    uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    out = swap ? swapped(v) : v;
    return true;
  }
};

// Eight bytes a step: the texts are long sentences as often as single words.
uint64_t hashBytes(std::string_view s) {
  // The length goes into the seed because the last 0 to 7 bytes are padded with zeros: "a" and "a"
  // followed by a NUL give the same tail.
  uint64_t h = 0x9E3779B97F4A7C15ull ^ s.size();
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    h = (h ^ word) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  uint64_t tail = 0;
  std::memcpy(&tail, s.data() + i, s.size() - i);
  h = (h ^ tail) * 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 29);
}

// A context and its text are hashed apart, so a lookup never joins them.
uint32_t keyHash(std::string_view context, std::string_view english) {
  uint64_t h = hashBytes(english);
  if (!context.empty()) h = (h ^ hashBytes(context)) * 0x9E3779B97F4A7C15ull;
  return static_cast<uint32_t>(h ^ (h >> 32));
}

bool sameKey(const Catalogue& c, const Catalogue::Entry& e, std::string_view context, std::string_view english) {
  // The key is stored as context, glue byte, text: "Menu" and "Open" need 4 + 1 + 4 = 9 bytes.
  // Comparing lengths first keeps the memcmp calls below inside the key.
  const size_t length = context.empty() ? english.size() : context.size() + 1 + english.size();
  if (e.keyLength != length) return false;
  const char* key = c.bytes.data() + e.keyOffset;
  if (!context.empty()) {
    if (std::memcmp(key, context.data(), context.size()) != 0 || key[context.size()] != kContextGlue) return false;
    key += context.size() + 1;
  }
  return std::memcmp(key, english.data(), english.size()) == 0;
}

// The value of `name` in the header, the rest of its line.
std::string_view headerField(std::string_view header, std::string_view name) {
  size_t at = 0;
  while (at < header.size()) {
    size_t end = header.find('\n', at);
    if (end == std::string_view::npos) end = header.size();
    std::string_view line = header.substr(at, end - at);
    // The result is a view into `header` and keeps any space after the name.
    if (line.substr(0, name.size()) == name) return line.substr(name.size());
    at = end + 1;
  }
  return {};
}

}  // namespace

std::string readCatalogue(std::string bytes, Catalogue& catalogue) {
  catalogue = Catalogue{};
  Reader r{bytes};
  uint32_t magic = 0, revision = 0, count = 0, originals = 0, translations = 0;
  if (!r.word(0, magic) || (magic != kMagic && magic != kSwappedMagic)) return "It is not a compiled catalogue.";
  // The magic number itself is read unswapped; all later words depend on this flag.
  r.swap = magic == kSwappedMagic;
  if (!r.word(4, revision) || !r.word(8, count) || !r.word(12, originals) || !r.word(16, translations)) {
    return "Its header is cut short.";
  }
  if ((revision >> 16) > 1) return "It is of a catalogue format this launcher does not know.";
  // A message takes 8 bytes in each of the two tables, so 160 bytes can hold 10 at most. This also
  // bounds the slots allocated below.
  if (count > bytes.size() / 16) return "It names more messages than it holds.";

  Catalogue result;
  // At least twice as many slots as messages, so probing always meets an empty one: 3 messages get
  // 8 slots, none gets 1.
  size_t size = 1;
  while (size < static_cast<size_t>(count) * 2) size *= 2;
  result.slots.assign(size, Catalogue::Entry{0, 0, kNoEntry, 0, 0});
  std::string_view header;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t keyLength, keyOffset, valueLength, valueOffset;
    const size_t key = size_t{originals} + 8 * size_t{i}, value = size_t{translations} + 8 * size_t{i};
    if (!r.word(key, keyLength) || !r.word(key + 4, keyOffset) || !r.word(value, valueLength) ||
        !r.word(value + 4, valueOffset)) {
      return "Its table of messages runs past its end.";
    }
    // Every string is followed by a NUL, which the lookups rely on.
    for (auto [offset, length] : {std::pair{keyOffset, keyLength}, std::pair{valueOffset, valueLength}}) {
      // `<=` leaves room for the NUL: in 100 bytes, offset 90 with length 9 ends on byte 99, while
      // length 10 is refused.
      if (offset >= bytes.size() || bytes.size() - offset <= length || bytes[offset + length] != '\0') {
        return "A message in it runs past its end.";
      }
    }
    // A plural entry's key is its singular text, up to the first NUL.
    const uint32_t singular = static_cast<uint32_t>(std::strlen(bytes.data() + keyOffset));
    // The message with the empty key is the catalogue's header.
    if (singular == 0) {
      header = std::string_view(bytes.data() + valueOffset, valueLength);
      continue;
    }
    // An untranslated message is left out, so its lookup returns null and messageCount passes over
    // it.
    if (valueLength == 0) continue;
    Catalogue::Entry entry{0, keyOffset, singular, valueOffset, valueLength};
    const std::string_view text(bytes.data() + keyOffset, singular);
    const size_t glue = text.find(kContextGlue);
    entry.hash =
        glue == std::string_view::npos ? keyHash({}, text) : keyHash(text.substr(0, glue), text.substr(glue + 1));
    size_t slot = entry.hash & (size - 1);
    bool twin = false;
    while (result.slots[slot].keyLength != kNoEntry) {
      const Catalogue::Entry& held = result.slots[slot];
      // The key compared includes the context, so one text under two contexts is no twin.
      if (held.hash == entry.hash && held.keyLength == singular &&
          std::memcmp(bytes.data() + held.keyOffset, bytes.data() + keyOffset, singular) == 0) {
        twin = true;
        break;
      }
      slot = (slot + 1) & (size - 1);
    }
    if (twin) return "It holds one message twice.";
    result.slots[slot] = entry;
  }
  const std::string_view pluralForms = headerField(header, "Plural-Forms:");
  if (!pluralForms.empty()) {
    std::string problem = readPluralRule(pluralForms, result.plural);
    if (!problem.empty()) return "Its plural rule cannot be read: " + problem + ".";
  }
  // Moved only now, because `r` and `header` refer to `bytes` until here. The entries stay valid
  // as they are offsets.
  result.bytes = std::move(bytes);
  catalogue = std::move(result);
  return "";
}

const char* findTranslation(const Catalogue& c, std::string_view context, std::string_view english, size_t* length) {
  if (c.slots.empty() || english.empty()) return nullptr;
  const uint32_t hash = keyHash(context, english);
  const size_t mask = c.slots.size() - 1;
  // Ends at an empty slot, which readCatalogue guarantees; the mask wraps the walk round to slot
  // 0.
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const Catalogue::Entry& e = c.slots[slot];
    if (e.keyLength == kNoEntry) return nullptr;
    if (e.hash == hash && sameKey(c, e, context, english)) {
      // The length spans all plural forms with the NULs between them, not just the first form.
      if (length) *length = e.valueLength;
      return c.bytes.data() + e.valueOffset;
    }
  }
}

size_t messageCount(const Catalogue& c) {
  size_t n = 0;
  for (const Catalogue::Entry& e : c.slots) n += e.keyLength != kNoEntry;
  return n;
}
