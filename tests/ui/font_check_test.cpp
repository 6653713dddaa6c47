// The launcher's own fonts pass the font check; each kind of damage to one of
// them is refused with its reason.
#include "ui/kit/font_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// A file that cannot be opened gives an empty vector, which the size check in
// TheLaunchersFontsPass reports with the file's name.
Bytes readFont(const std::string& name) {
  std::ifstream in(std::string(KV_TEST_FONTS) + "/" + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Font files store numbers with the high byte first, so bytes 01 02 read as 258. Neither reader
// checks the range: the caller must know that the last byte read is inside b.
uint32_t get16(const Bytes& b, size_t at) { return static_cast<uint32_t>(b[at] << 8 | b[at + 1]); }
uint32_t get32(const Bytes& b, size_t at) { return get16(b, at) << 16 | get16(b, at + 2); }
// Keeps the low 16 bits of v, so a sum above 65535 wraps.
void put16(Bytes& b, size_t at, uint32_t v) {
  b[at] = static_cast<unsigned char>(v >> 8);
  b[at + 1] = static_cast<unsigned char>(v);
}
void put32(Bytes& b, size_t at, uint32_t v) {
  put16(b, at, v >> 16);
  put16(b, at + 2, v & 0xFFFF);
}

// Where the directory entry of a table sits.
size_t recordOf(const Bytes& b, const char* tag) {
  // The table count is at byte 4 and the 16-byte directory entries start at byte 12, so the third
  // entry is at 44. In an entry the tag comes first, the table's offset is at +8 and its length at
  // +12. ADD_FAILURE is used since gtest's fatal checks cannot stand in a function that returns a
  // value.
  for (size_t i = 0, n = get16(b, 4); i < n; ++i) {
    if (std::memcmp(&b[12 + 16 * i], tag, 4) == 0) return 12 + 16 * i;
  }
  ADD_FAILURE() << "no table " << tag;
  return 0;
}
size_t tableOf(const Bytes& b, const char* tag) { return get32(b, recordOf(b, tag) + 8); }

// The glyph's offset in the file; the font uses the short loca format.
size_t glyphAt(const Bytes& b, size_t glyph) { return tableOf(b, "glyf") + 2 * get16(b, tableOf(b, "loca") + 2 * glyph); }

// The first glyph whose contour count passes the test.
size_t findGlyph(const Bytes& b, const std::function<bool(int)>& wanted) {
  // A glyph's data ends where the next one's starts, so equal offsets mean an empty glyph with no
  // contour count to read. Looking at g + 1 is fine for the last glyph too, because loca has one
  // entry more than there are glyphs. The count is signed: 0xFFFF becomes -1, which marks a glyph
  // made of other glyphs.
  for (size_t g = 0; g < get16(b, tableOf(b, "maxp") + 4); ++g) {
    if (glyphAt(b, g + 1) > glyphAt(b, g) && wanted(static_cast<int16_t>(get16(b, glyphAt(b, g))))) return g;
  }
  ADD_FAILURE() << "no such glyph";
  return 0;
}

// The format 4 character map the font carries.
size_t segmentMap(const Bytes& b) {
  size_t cmap = tableOf(b, "cmap");
  for (size_t i = 0, n = get16(b, cmap + 2); i < n; ++i) {
    // Each encoding record has 8 bytes, with the subtable's offset in the last four, counted from
    // the start of cmap.
    size_t at = cmap + get32(b, cmap + 4 + 8 * i + 4);
    if (get16(b, at) == 4) return at;
  }
  ADD_FAILURE() << "no format 4 map";
  return 0;
}

TEST(FontCheck, TheLaunchersFontsPass) {
  for (const char* name : {"AdwaitaSans-Regular.ttf", "AdwaitaSans-SemiBold.ttf", "AdwaitaSans-Bold.ttf",
                           "AdwaitaMono-Regular.ttf", "RussoOne-Regular.ttf", "DroidSansFallbackFull.ttf",
                           "NanumSquareR.ttf"}) {
    Bytes font = readFont(name);
    ASSERT_GT(font.size(), 1000u) << name;
    EXPECT_EQ(fontFileProblem(font.data(), font.size()), "") << name;
  }
}

TEST(FontCheck, RefusesEachDamage) {
  struct Case {
    const char* problem;
    std::function<void(Bytes&)> damage;
  };
  // Each damage leaves the rest of the font as it was. Halving the file, for example, keeps a
  // directory that still describes the full length, and copying the ascent over the descent makes
  // them equal, which is enough to be refused. In the short loca format 0xFFFF stands for byte
  // 131070 of glyf. The offset 0xFFFFFF00 lies so near the 32-bit limit that adding a table's
  // start to it in 32 bits could wrap to a small number.
  const Case cases[] = {
      {"the file is too short for a font", [](Bytes& b) { b.resize(8); }},
      {"a table runs past the end of the file", [](Bytes& b) { b.resize(b.size() / 2); }},
      {"a table runs past the end of the file",
       [](Bytes& b) { put32(b, recordOf(b, "glyf") + 12, static_cast<uint32_t>(b.size())); }},
      {"CFF outlines are not supported", [](Bytes& b) { std::memcpy(b.data(), "OTTO", 4); }},
      {"the font has no cmap table", [](Bytes& b) { std::memcpy(&b[recordOf(b, "cmap")], "xmap", 4); }},
      {"the glyph index format is unknown", [](Bytes& b) { put16(b, tableOf(b, "head") + 50, 2); }},
      {"the font's ascent is not above its descent",
       [](Bytes& b) { put16(b, tableOf(b, "hhea") + 6, get16(b, tableOf(b, "hhea") + 4)); }},
      {"the hmtx table is too short for the glyphs", [](Bytes& b) { put32(b, recordOf(b, "hmtx") + 12, 4); }},
      {"a glyph lies past the end of the glyf table",
       [](Bytes& b) { put16(b, tableOf(b, "loca") + 2 * get16(b, tableOf(b, "maxp") + 4), 0xFFFF); }},
      {"the glyph offsets go backwards",
       [](Bytes& b) {
         size_t loca = tableOf(b, "loca");
         // Entry 1 takes the value of the last entry, the end of the outlines, so the step to
         // entry 2 goes down.
         put16(b, loca + 2, get16(b, loca + 2 * get16(b, tableOf(b, "maxp") + 4)));
       }},
      {"the character map names a glyph the font does not have",
       [](Bytes& b) { put16(b, tableOf(b, "maxp") + 4, 2); }},
      {"the character map's search values do not match its segments",
       [](Bytes& b) { put16(b, segmentMap(b) + 10, get16(b, segmentMap(b) + 10) + 1); }},
      {"a character map lies outside the cmap table",
       [](Bytes& b) { put32(b, tableOf(b, "cmap") + 4 + 4, 0xFFFFFF00u); }},
      {"a glyph's contours are out of order",
       [](Bytes& b) {
         // The last point number of each contour follows the 10-byte glyph header, two bytes
         // apiece. Giving the second contour the first one's number breaks their rising order, so
         // the glyph needs at least two contours.
         size_t g = glyphAt(b, findGlyph(b, [](int contours) { return contours >= 2; }));
         put16(b, g + 12, get16(b, g + 10));
       }},
      {"a glyph's points run past its data",
       [](Bytes& b) {
         size_t g = glyphAt(b, findGlyph(b, [](int contours) { return contours == 1; }));
         // With one contour this number plus one is the glyph's point count, so the glyph now
         // claims 2000 more points than it stores.
         put16(b, g + 10, get16(b, g + 10) + 2000);
       }},
      {"a glyph is far larger than the font's lines",
       [](Bytes& b) { put16(b, glyphAt(b, findGlyph(b, [](int c) { return c > 0; })) + 6, 32767); }},
      {"a glyph is made of itself",
       [](Bytes& b) {
         size_t g = findGlyph(b, [](int contours) { return contours < 0; });
         // A composite glyph's first part has its flags at +10 and its glyph number at +12; here
         // that number becomes the glyph's own.
         put16(b, glyphAt(b, g) + 12, static_cast<uint32_t>(g));
       }},
      {"a glyph is made of a glyph the font does not have",
       [](Bytes& b) { put16(b, glyphAt(b, findGlyph(b, [](int contours) { return contours < 0; })) + 12, 0xFFFF); }},
  };
  const Bytes original = readFont("RussoOne-Regular.ttf");
  // glyphAt doubles 16-bit loca entries, so with the long format the helpers would damage the
  // wrong bytes.
  ASSERT_EQ(get16(original, tableOf(original, "head") + 50), 0u) << "the cases expect the short glyph offsets";
  for (const Case& c : cases) {
    // A fresh copy for each case, so damages do not add up.
    Bytes font = original;
    c.damage(font);
    // The whole reason is compared: a damage caught by some other check, with another reason,
    // fails the case.
    EXPECT_EQ(fontFileProblem(font.data(), font.size()), c.problem);
  }
}

}  // namespace
