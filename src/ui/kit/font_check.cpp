// Sections: byte readers; the table directory and the fixed tables; the
// character map stb_truetype chooses; glyph outlines, simple and composite.
#include "ui/kit/font_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// A file larger than this is no font the launcher would load.
constexpr size_t kMaxFontBytes = size_t{64} << 20;
// Composite glyphs nest no deeper than this; real fonts use one or two levels.
constexpr int kMaxComponentDepth = 8;
// Points a glyph may have once its components are put together.
constexpr size_t kMaxGlyphPoints = 65536;
// Outlines stay within this many times the line height of the origin, so the
// bitmap a glyph asks for stays small.
constexpr int kLineHeightsAllowed = 8;

// --- byte readers --------------------------------------------------------------

uint16_t u16(const unsigned char* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
// Goes through u16, so the pair is joined first and then read as two's complement: bytes FF FE
// give -2.
int16_t s16(const unsigned char* p) { return static_cast<int16_t>(u16(p)); }
uint32_t u32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
         p[3];
}

// The offset counts from the start of the file, so a position inside a table needs it added before
// the data is read.
struct Table {
  size_t offset = 0;
  size_t length = 0;
  bool found = false;
};

// Extents as floats; the composite transforms are computed in float, as stb_truetype does.
struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty = true;
  // The first point sets all four sides. Without that the origin would count as a point: adding
  // (5, 7) to a new box must give 5..5 by 7..7, not 0..5 by 0..7.
  void add(float x, float y) {
    if (empty) {
      x0 = x1 = x;
      y0 = y1 = y;
      empty = false;
      return;
    }
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
  }
  // An empty box still holds zeros in its corners, so merging it would drag the origin in.
  void add(const Box& b) {
    if (b.empty) return;
    add(b.x0, b.y0);
    add(b.x1, b.y1);
  }
};

// The states of checkGlyph's depth-first walk. Running marks a glyph on the current chain of
// parts, so meeting one again means a cycle; Done means its facts are complete and can be reused.
enum class Visit : uint8_t { No, Running, Done };

struct GlyphFacts {
  Visit visit = Visit::No;
  Box points;  // where the outline's points lie
  Box values;  // every coordinate stb_truetype stores, the zeros of lines and moves included
  size_t pointCount = 0;
  int height = 0;  // levels of parts below it
};

// The bytes belong to the caller and are only borrowed. readDirectory fills the tables, then
// readFixedTables the counts, offsets and limit that the later checks index with.
struct Font {
  const unsigned char* data;
  size_t size;
  Table cmap, head, hhea, hmtx, maxp, loca, glyf;
  uint32_t glyphCount = 0;
  int limit = 0;  // largest coordinate allowed
  // Glyph i lies between entries i and i + 1; the extra entry is the end of the last glyph.
  std::vector<size_t> glyphStart;  // numGlyphs + 1 offsets into the file
  std::vector<GlyphFacts> glyphs;
};

// --- the table directory and the fixed tables ----------------------------------

std::string readDirectory(Font& f) {
  if (f.size < 12) return "the file is too short for a font";
  if (f.size > kMaxFontBytes) return "the file is too large for a font";
  uint32_t version = u32(f.data);
  if (version == 0x4F54544Fu) return "CFF outlines are not supported";
  if (version != 0x00010000u && version != 0x74727565u) return "the file is not a TrueType font";
  size_t count = u16(f.data + 4);
  // The count has 16 bits, so the sum is at most 12 + 16 * 65535 and cannot wrap.
  if (12 + 16 * count > f.size) return "the table directory runs past the end of the file";
  struct Wanted {
    const char* tag;
    Table Font::* table;
  };
  const Wanted wanted[] = {{"cmap", &Font::cmap}, {"head", &Font::head}, {"hhea", &Font::hhea},
                           {"hmtx", &Font::hmtx}, {"maxp", &Font::maxp}, {"loca", &Font::loca},
                           {"glyf", &Font::glyf}};
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* record = f.data + 12 + 16 * i;
    // Held in 64 bits so that the sum below cannot wrap. In 32 bits an offset of 0xFFFFFFF0 with a
    // length of 0x20 would come to 0x10 and pass.
    uint64_t offset = u32(record + 8);
    uint64_t length = u32(record + 12);
    // Applies to each record in the directory, whether or not its table is one of the wanted ones.
    if (offset + length > f.size) return "a table runs past the end of the file";
    for (const Wanted& w : wanted) {
      Table& t = f.*w.table;
      // stb_truetype takes the first table of a name.
      if (t.found || std::memcmp(record, w.tag, 4) != 0) continue;
      t = {static_cast<size_t>(offset), static_cast<size_t>(length), true};
    }
  }
  for (const Wanted& w : wanted) {
    if (!(f.*w.table).found) return std::string("the font has no ") + w.tag + " table";
  }
  return {};
}

std::string readFixedTables(Font& f) {
  if (f.head.length < 54) return "the head table is too short";
  int locFormat = u16(f.data + f.head.offset + 50);
  if (locFormat > 1) return "the glyph index format is unknown";
  if (f.maxp.length < 6) return "the maxp table is too short";
  f.glyphCount = u16(f.data + f.maxp.offset + 4);
  if (f.glyphCount == 0) return "the font has no glyphs";
  if (f.hhea.length < 36) return "the hhea table is too short";
  // The descent is usually negative: an ascent of 950 and a descent of -250 give a line height of
  // 1200 and a limit of 9600. The cap of 32767 takes over from a line height of 4096.
  int lineHeight = s16(f.data + f.hhea.offset + 4) - s16(f.data + f.hhea.offset + 6);
  if (lineHeight <= 0) return "the font's ascent is not above its descent";
  f.limit = std::min(32767, kLineHeightsAllowed * lineHeight);
  size_t longMetrics = u16(f.data + f.hhea.offset + 34);
  if (longMetrics == 0) return "the font has no horizontal metrics";
  // The first longMetrics glyphs take four bytes each and the rest two. With 100 glyphs and 10
  // long metrics that is 40 + 180 = 220 bytes.
  size_t needed = 4 * std::min<size_t>(longMetrics, f.glyphCount) +
                  2 * (f.glyphCount > longMetrics ? f.glyphCount - longMetrics : 0);
  if (f.hmtx.length < needed) return "the hmtx table is too short for the glyphs";

  size_t entry = locFormat ? 4 : 2;
  if (f.loca.length < entry * (f.glyphCount + 1)) return "the loca table is too short for the glyphs";
  f.glyphStart.resize(f.glyphCount + 1);
  for (size_t i = 0; i <= f.glyphCount; ++i) {
    const unsigned char* p = f.data + f.loca.offset + entry * i;
    // The short format stores half the offset, so 150 stands for byte 300.
    size_t at = locFormat ? u32(p) : size_t{u16(p)} * 2;
    if (at > f.glyf.length) return "a glyph lies past the end of the glyf table";
    // The stored entries are file offsets, hence the subtraction. Equal neighbours are allowed and
    // mean a glyph with no outline; ascending order is what lets checkGlyph take end - start
    // without wrapping.
    if (i > 0 && at < f.glyphStart[i - 1] - f.glyf.offset) return "the glyph offsets go backwards";
    f.glyphStart[i] = f.glyf.offset + at;
  }
  // Sized once and not resized afterwards, because checkGlyph holds references into this vector
  // while it recurses.
  f.glyphs.resize(f.glyphCount);
  return {};
}

// --- the character map ---------------------------------------------------------

// The subtable stb_truetype reads: the last Unicode one in the list.
std::string findCharacterMap(const Font& f, size_t& at) {
  const size_t base = f.cmap.offset;
  if (f.cmap.length < 4) return "the cmap table is too short";
  size_t count = u16(f.data + base + 2);
  if (4 + 8 * count > f.cmap.length) return "the cmap table's list runs past its end";
  at = 0;
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* record = f.data + base + 4 + 8 * i;
    uint16_t platform = u16(record), encoding = u16(record + 2);
    // Platform 0 is Unicode in any encoding; platform 3 is Windows, where 1 is the basic plane and
    // 10 the full range.
    if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
      uint64_t offset = u32(record + 4);
      // Four bytes cover the format and the 16-bit field after it, which checkCharacterMap reads
      // for format 0 without a further test.
      if (offset + 4 > f.cmap.length) return "a character map lies outside the cmap table";
      at = base + static_cast<size_t>(offset);
    }
  }
  if (at == 0) return "the font has no Unicode character map";
  return {};
}

// Format 4 keeps four parallel arrays: segment ends, starts, deltas and range offsets. This looks
// up the glyph of every character in every segment, so the cost rests on the segments not
// overlapping.
std::string checkSegmentMap(const Font& f, size_t at, size_t end) {
  if (at + 14 > end) return "the character map is too short";
  // The field holds twice the number of segments: 8 means 4.
  size_t segments = u16(f.data + at + 6) >> 1;
  if (segments == 0) return "the character map has no segments";
  // 14 bytes of header, 2 of padding between the ends and the starts, and 8 bytes per segment over
  // the four arrays.
  if (at + 16 + 8 * segments > end) return "the character map's segments run past its end";
  // stb_truetype's search trusts these three, so they must be the ones the count implies.
  size_t power = 1;
  int log = 0;
  // Finds the largest power of two not above the count. For 39 segments power is 32 and log 5, so
  // the three fields must read 64, 5 and 14, the first and last being stored doubled.
  while (power * 2 <= segments) {
    power *= 2;
    ++log;
  }
  if ((u16(f.data + at + 8) >> 1) != power || u16(f.data + at + 10) != log ||
      (u16(f.data + at + 12) >> 1) != segments - power)
    return "the character map's search values do not match its segments";
  const size_t ends = at + 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments,
               ranges = deltas + 2 * segments;
  // Below zero, so that the first segment may begin at character 0.
  long previousEnd = -1;
  for (size_t i = 0; i < segments; ++i) {
    uint32_t first = u16(f.data + starts + 2 * i), last = u16(f.data + ends + 2 * i);
    // A reversed segment holds no characters, and it leaves previousEnd as it was.
    if (first > last) continue;
    // Strictly rising segments keep the inner loop to 65536 characters in total, however many
    // segments there are.
    if (static_cast<long>(first) <= previousEnd) return "the character map's segments overlap";
    previousEnd = last;
    uint16_t delta = u16(f.data + deltas + 2 * i);
    size_t rangeOffset = u16(f.data + ranges + 2 * i);
    for (uint32_t c = first; c <= last; ++c) {
      uint32_t glyph;
      if (rangeOffset == 0) {
        // The sum wraps at 65536, which is how a delta moves downwards: character 65 with delta
        // 65500 gives glyph 29.
        glyph = static_cast<uint16_t>(c + delta);
      } else {
        // A range offset counts from its own slot in the array, not from the array's start. For
        // segment 3, offset 10 and the third character, the place is ranges + 6 + 10 + 4.
        size_t place = ranges + 2 * i + rangeOffset + 2 * (c - first);
        if (place + 2 > end) return "a character map entry lies outside its table";
        glyph = u16(f.data + place);
      }
      if (glyph >= f.glyphCount) return "the character map names a glyph the font does not have";
    }
  }
  return {};
}

// Picks the check by the subtable's format and refuses any format not handled here. Except for
// format 0, the extent comes from the counts, and the limit is the end of the cmap table in each
// case.
std::string checkCharacterMap(const Font& f) {
  size_t at = 0;
  if (std::string problem = findCharacterMap(f, at); !problem.empty()) return problem;
  const size_t end = f.cmap.offset + f.cmap.length;
  const uint16_t format = u16(f.data + at);
  const char* missing = "the character map names a glyph the font does not have";
  if (format == 0) {
    size_t length = u16(f.data + at + 2);
    // One-byte glyph numbers follow a six-byte header. With a length of 6 or less the loop reads
    // nothing, so there is no range to test.
    if (length > 6 && at + length > end) return "the character map runs past its table";
    for (size_t i = 6; i < length; ++i) {
      if (f.data[at + i] >= f.glyphCount) return missing;
    }
    return {};
  }
  if (format == 4) return checkSegmentMap(f, at, end);
  if (format == 6) {
    if (at + 10 > end) return "the character map is too short";
    size_t count = u16(f.data + at + 8);
    if (at + 10 + 2 * count > end) return "the character map runs past its table";
    for (size_t i = 0; i < count; ++i) {
      if (u16(f.data + at + 10 + 2 * i) >= f.glyphCount) return missing;
    }
    return {};
  }
  if (format == 12 || format == 13) {
    if (at + 16 > end) return "the character map is too short";
    // 64 bits keep 12 * groups from wrapping for any 32-bit count.
    uint64_t groups = u32(f.data + at + 12);
    if (at + 16 + 12 * groups > end) return "the character map runs past its table";
    for (size_t i = 0; i < groups; ++i) {
      const unsigned char* g = f.data + at + 16 + 12 * i;
      uint64_t first = u32(g), last = u32(g + 4), glyph = u32(g + 8);
      // Besides holding no characters, a reversed group would make last - first wrap.
      if (first > last) continue;
      // Format 12 numbers glyphs onwards from the first, format 13 gives one glyph to the whole
      // group. Characters 100 to 109 from glyph 50 reach glyph 59 in the former and stay at 50 in
      // the latter, so testing the highest covers the group.
      uint64_t highest = format == 12 ? glyph + (last - first) : glyph;
      if (highest >= f.glyphCount) return missing;
    }
    return {};
  }
  return "the character map's format is not supported";
}

// --- glyph outlines ------------------------------------------------------------

std::string checkGlyph(Font& f, uint32_t index, int depth);

bool within(const Box& inner, int x0, int y0, int x1, int y1) {
  return inner.empty || (inner.x0 >= static_cast<float>(x0) && inner.x1 <= static_cast<float>(x1) &&
                         inner.y0 >= static_cast<float>(y0) && inner.y1 <= static_cast<float>(y1));
}

// Reads the outline as stb_truetype does and notes where its points lie.
std::string checkSimpleGlyph(const Font& f, size_t start, size_t end, int contours, GlyphFacts& facts) {
  size_t pos = start + 10;
  // The last 2 is the instruction length, read just below. The caller passes a positive contour
  // count, so contourEnds is not empty when back() is taken.
  if (pos + 2 * static_cast<size_t>(contours) + 2 > end) return "a glyph's contours run past its data";
  std::vector<uint32_t> contourEnds(static_cast<size_t>(contours));
  for (size_t c = 0; c < contourEnds.size(); ++c) {
    contourEnds[c] = u16(f.data + pos + 2 * c);
    // Rising ends give every contour at least one point and make the last end the highest point
    // index.
    if (c > 0 && contourEnds[c] <= contourEnds[c - 1]) return "a glyph's contours are out of order";
  }
  pos += 2 * contourEnds.size();
  // The length is read at the old position, and the step covers that field and the instructions: a
  // length of 30 moves pos by 32.
  pos += 2 + u16(f.data + pos);
  if (pos > end) return "a glyph's instructions run past its data";
  const size_t count = contourEnds.back() + size_t{1};
  if (count > kMaxGlyphPoints) return "a glyph has too many points";
  std::vector<uint8_t> flags(count);
  uint8_t flag = 0, repeat = 0;
  for (size_t i = 0; i < count; ++i) {
    if (repeat == 0) {
      if (pos >= end) return "a glyph's points run past its data";
      flag = f.data[pos++];
      // Bit 8 says the next byte counts further points with the same flag: 0x09 followed by 3
      // describes four points.
      if (flag & 8) {
        if (pos >= end) return "a glyph's points run past its data";
        repeat = f.data[pos++];
      }
    } else {
      --repeat;
    }
    flags[i] = flag;
  }
  std::vector<int16_t> xs(count), ys(count);
  // All x steps come before all y steps, each relative to the previous point, so the second pass
  // carries on from where the first left pos.
  for (int axis = 0; axis < 2; ++axis) {
    const uint8_t shortBit = axis ? 4 : 2, sameBit = axis ? 32 : 16;
    std::vector<int16_t>& out = axis ? ys : xs;
    int32_t v = 0;
    for (size_t i = 0; i < count; ++i) {
      // With the short bit set, one byte holds the size of the step and the other bit its sign,
      // set for plus. Without it, a set bit means no step and no bytes, and a clear one a signed
      // 16-bit step.
      if (flags[i] & shortBit) {
        if (pos + 1 > end) return "a glyph's points run past its data";
        int d = f.data[pos++];
        v += (flags[i] & sameBit) ? d : -d;
      } else if (!(flags[i] & sameBit)) {
        if (pos + 2 > end) return "a glyph's points run past its data";
        v += s16(f.data + pos);
        pos += 2;
      }
      // The running sum stays wide and only the stored value is cut to 16 bits: 40000 is kept as
      // -25536, and the box is built from that.
      out[i] = static_cast<int16_t>(v);
    }
  }
  uint32_t first = 0;
  for (uint32_t last : contourEnds) {
    // A lone point off the curve makes stb_truetype read past its own list.
    if (first == last && !(flags[first] & 1)) return "a glyph has a contour of one point off the curve";
    first = last + 1;
  }
  for (size_t i = 0; i < count; ++i) facts.points.add(xs[i], ys[i]);
  facts.values = facts.points;
  facts.values.add(0.0f, 0.0f);
  facts.pointCount = count;
  return {};
}

// Recurses through checkGlyph for each part, then merges the part's transformed boxes and its
// point count. The result gathers in a local and reaches out only when all parts have passed.
std::string checkCompositeGlyph(Font& f, size_t start, size_t end, int depth, GlyphFacts& out) {
  GlyphFacts facts;
  size_t pos = start + 10;
  // Each turn consumes at least six bytes and pos may not pass end, so the loop finishes even if
  // the flag for more parts is always set.
  for (bool more = true; more;) {
    if (pos + 4 > end) return "a glyph's parts run past its data";
    uint16_t flags = u16(f.data + pos);
    uint16_t part = u16(f.data + pos + 2);
    pos += 4;
    if (!(flags & 2)) return "a glyph places a part by its points, which is not supported";
    float dx, dy;
    if (flags & 1) {
      if (pos + 4 > end) return "a glyph's parts run past its data";
      dx = s16(f.data + pos);
      dy = s16(f.data + pos + 2);
      pos += 4;
    } else {
      if (pos + 2 > end) return "a glyph's parts run past its data";
      // The short form holds signed bytes: 0xF6 is a shift of -10.
      dx = static_cast<int8_t>(f.data[pos]);
      dy = static_cast<int8_t>(f.data[pos + 1]);
      pos += 2;
    }
    float a = 1, b = 0, c = 0, d = 1;
    // At most one scale form is used, tested in this order: one scale for both axes, one per axis,
    // or a full 2 by 2 matrix.
    size_t scaleBytes = (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
    if (pos + scaleBytes > end) return "a glyph's parts run past its data";
    // Fixed point with 14 fraction bits: 0x4000 is 1.0 and 0x2000 is 0.5.
    auto f2dot14 = [&](size_t i) { return static_cast<float>(s16(f.data + pos + 2 * i)) / 16384.0f; };
    if (flags & 8) {
      a = d = f2dot14(0);
    } else if (flags & 0x40) {
      a = f2dot14(0);
      d = f2dot14(1);
    } else if (flags & 0x80) {
      a = f2dot14(0);
      b = f2dot14(1);
      c = f2dot14(2);
      d = f2dot14(3);
    }
    pos += scaleBytes;
    // Must be set before the continue below, which jumps straight to the loop's test.
    more = flags & 0x20;
    if (part >= f.glyphCount) return "a glyph is made of a glyph the font does not have";
    // Once this returns no problem the part is Done, so its facts can be read.
    if (std::string problem = checkGlyph(f, part, depth + 1); !problem.empty()) return problem;
    const GlyphFacts& child = f.glyphs[part];
    if (child.pointCount == 0) continue;
    // stb_truetype's transform, the scale lengths included.
    const float m = std::sqrt(a * a + b * b), n = std::sqrt(c * c + d * d);
    // The transform is affine, so the four corners bound every point in the box, even when the
    // part is rotated or mirrored.
    auto place = [&](const Box& box, Box& into) {
      for (float x : {box.x0, box.x1}) {
        for (float y : {box.y0, box.y1}) into.add(m * (a * x + c * y + dx), n * (b * x + d * y + dy));
      }
    };
    place(child.points, facts.points);
    place(child.values, facts.values);
    facts.pointCount += child.pointCount;
    // The depth argument alone would miss deep nesting, because checkGlyph returns at once for a
    // part that is already Done. The stored height still counts the levels below such a part.
    facts.height = std::max(facts.height, child.height + 1);
    // A part used twice counts twice, so glyphs that keep doubling one another are stopped here.
    if (facts.pointCount > kMaxGlyphPoints) return "a glyph has too many points";
    if (facts.height > kMaxComponentDepth) return "a glyph's parts nest too deep";
  }
  // Every stored coordinate must fit the 16 bits it is converted to.
  if (!within(facts.values, -32767, -32767, 32767, 32767)) return "a glyph's parts lie too far out";
  out.points = facts.points;
  out.values = facts.values;
  out.pointCount = facts.pointCount;
  out.height = facts.height;
  return {};
}

// Each glyph is examined once and its facts kept for the composites that use it. After a failure
// it stays Running, which does not matter because the first problem ends the whole check.
std::string checkGlyph(Font& f, uint32_t index, int depth) {
  GlyphFacts& facts = f.glyphs[index];
  if (facts.visit == Visit::Done) return {};
  // Glyph A made of B made of A comes back to A while it is still Running; without this the
  // recursion would go on to the depth limit.
  if (facts.visit == Visit::Running) return "a glyph is made of itself";
  if (depth > kMaxComponentDepth) return "a glyph's parts nest too deep";
  const size_t start = f.glyphStart[index], end = f.glyphStart[index + 1];
  facts.visit = Visit::Running;
  std::string problem;
  // A glyph of zero length, such as a space, passes with no points.
  if (end > start) {
    if (end - start < 10) return "a glyph is too short";
    const unsigned char* g = f.data + start;
    int contours = s16(g);
    int x0 = s16(g + 2), y0 = s16(g + 4), x1 = s16(g + 6), y1 = s16(g + 8);
    if (x0 > x1 || y0 > y1) return "a glyph's bounds are inside out";
    // Negating the minima lets one comparison cover all four sides: y0 = -300 counts as 300. The
    // values are ints, so -32768 negates without overflow.
    if (std::max({-x0, -y0, x1, y1}) > f.limit) return "a glyph is far larger than the font's lines";
    GlyphFacts read;
    // With zero contours neither reader runs, and the empty box passes the test below.
    if (contours > 0) problem = checkSimpleGlyph(f, start, end, contours, read);
    if (contours < 0) problem = checkCompositeGlyph(f, start, end, depth, read);
    if (!problem.empty()) return problem;
    // The rasteriser clips what lies outside the stated bounds, but only far-off
    // points make its sums lose their precision.
    if (!within(read.points, -f.limit, -f.limit, f.limit, f.limit)) return "a glyph's outline lies far outside its lines";
    facts.points = read.points;
    facts.values = read.values;
    facts.pointCount = read.pointCount;
    facts.height = read.height;
  }
  // Set only after the facts are stored, since a composite reads them as soon as it sees this
  // state.
  facts.visit = Visit::Done;
  return {};
}

}  // namespace

// The order of the steps matters: the directory bounds the tables, the fixed tables give the glyph
// count and offsets, and the last two checks index with those. The first problem found is
// returned.
std::string fontFileProblem(const unsigned char* data, size_t size) {
  // The initialisers follow the order of Font's members, so a change there has to be matched here.
  Font f{data, size, {}, {}, {}, {}, {}, {}, {}, 0, 0, {}, {}};
  if (std::string problem = readDirectory(f); !problem.empty()) return problem;
  if (std::string problem = readFixedTables(f); !problem.empty()) return problem;
  if (std::string problem = checkCharacterMap(f); !problem.empty()) return problem;
  // Glyphs already reached as parts of earlier ones return at once.
  for (uint32_t i = 0; i < f.glyphCount; ++i) {
    if (std::string problem = checkGlyph(f, i, 0); !problem.empty()) return problem;
  }
  return {};
}
