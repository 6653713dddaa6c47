/*
 * Lays out a compiled catalogue as bytes: a file header, a table of lengths and offsets for the
 * English texts, one for the translations, then the texts themselves, in the order given and
 * unsorted.
 */
#include "language/mo_writer.h"

namespace {

void putWord(std::string& out, size_t at, uint32_t v, bool big) {
  for (int i = 0; i < 4; ++i) {
    const int shift = big ? 8 * (3 - i) : 8 * i;
    out[at + static_cast<size_t>(i)] = static_cast<char>((v >> shift) & 0xff);
  }
}

}  // namespace

std::string moBytes(const std::vector<MoMessage>& messages, const std::string& header, bool bigEndian) {
  std::vector<MoMessage> all;
  // The catalogue's header text is the message with an empty key, and it counts in n.
  if (!header.empty()) all.push_back({"", header});
  all.insert(all.end(), messages.begin(), messages.end());
  const uint32_t n = static_cast<uint32_t>(all.size());
  const size_t originals = kMoHeaderSize, translations = originals + 8 * n;
  std::string out(translations + 8 * n, '\0');
  putWord(out, 0, 0x950412de, bigEndian);
  putWord(out, 4, 0, bigEndian);
  putWord(out, 8, n, bigEndian);
  putWord(out, 12, static_cast<uint32_t>(originals), bigEndian);
  putWord(out, 16, static_cast<uint32_t>(translations), bigEndian);
  for (int table = 0; table < 2; ++table) {
    for (uint32_t i = 0; i < n; ++i) {
      const std::string& s = table == 0 ? all[i].key : all[i].value;
      const size_t slot = (table == 0 ? originals : translations) + 8 * i;
      putWord(out, slot, static_cast<uint32_t>(s.size()), bigEndian);
      // The offset is the size before the append; the length above leaves out the closing zero.
      putWord(out, slot + 4, static_cast<uint32_t>(out.size()), bigEndian);
      out += s;
      out += '\0';
    }
  }
  return out;
}
