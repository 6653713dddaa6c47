/*
 * Recovers text from a finished ImGui frame by matching quads to glyphs, then finds the words that
 * stand outside brackets. glyphMap marks each atlas pixel with the codepoint drawn there, and
 * drawnTexts walks the index buffers, looks up the middle of each quad in that map and joins
 * neighbouring glyphs into texts. textsOutsideTheCatalogue reads those texts glyph by glyph and
 * reports the stretches that still hold a letter once the given names are removed. The map is
 * rebuilt on each call, so it has to match the atlas the vertices were made with.
 */
#include "ui/drawn_text.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cstdint>

namespace {

// The codepoint shown at each pixel of the atlas, plus one; 0 where no glyph is.
struct GlyphMap {
  int width = 0, height = 0;
  std::vector<uint32_t> codepoints;
  // A texture coordinate of exactly 1 lands one past the last pixel, so the range check also
  // covers the right and bottom edges.
  uint32_t at(ImVec2 uv) const {
    const int x = static_cast<int>(uv.x * static_cast<float>(width));
    const int y = static_cast<int>(uv.y * static_cast<float>(height));
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return codepoints[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

GlyphMap glyphMap() {
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  GlyphMap map;
  map.width = atlas->TexData->Width;
  map.height = atlas->TexData->Height;
  map.codepoints.assign(static_cast<size_t>(map.width) * static_cast<size_t>(map.height), 0);
  const auto& pool = atlas->Builder->BakedPool;
  for (int b = 0; b < pool.Size; ++b) {
    const ImFontBaked& baked = pool[b];
    // A baked size marked for destruction may hold outdated glyph positions, which could overwrite
    // the entries of live glyphs.
    if (baked.WantDestroy) continue;
    for (const ImFontGlyph& g : baked.Glyphs) {
      if (!g.Visible) continue;
      // Glyph edges lie on whole pixels, but the division by the atlas size can leave 16.999
      // instead of 17. Adding a half before the cast rounds to the nearest pixel.
      const int x0 = static_cast<int>(g.U0 * static_cast<float>(map.width) + 0.5f);
      const int x1 = static_cast<int>(g.U1 * static_cast<float>(map.width) + 0.5f);
      const int y0 = static_cast<int>(g.V0 * static_cast<float>(map.height) + 0.5f);
      const int y1 = static_cast<int>(g.V1 * static_cast<float>(map.height) + 0.5f);
      for (int y = std::max(y0, 0); y < std::min(y1, map.height); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, map.width); ++x) {
          map.codepoints[static_cast<size_t>(y) * static_cast<size_t>(map.width) + static_cast<size_t>(x)] =
              g.Codepoint + 1;
        }
      }
    }
  }
  return map;
}

void appendUtf8(std::string& out, uint32_t c) {
  // The longest UTF-8 sequence takes four bytes, and ImGui adds a terminating zero.
  char bytes[5];
  out.append(bytes, static_cast<size_t>(ImTextCharToUtf8(bytes, c)));
}

std::vector<uint32_t> decodeUtf8(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned int c = 0;
    const int n = ImTextCharFromUtf8(&c, s.c_str() + i, s.c_str() + s.size());
    out.push_back(c);
    // Moving on by at least one byte keeps the loop from standing still if no length is returned.
    i += static_cast<size_t>(std::max(n, 1));
  }
  return out;
}

bool isLetter(uint32_t c) {
  // Setting bit 0x20 folds capitals onto small letters: 'A' (0x41) becomes 'a' (0x61), while '['
  // (0x5B) becomes 0x7B, just past 'z'.
  if (c < 0x80) return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
  // Latin-1 punctuation and the general punctuation block draw no words.
  if (c < 0xC0 || (c >= 0x2000 && c < 0x2070) || (c >= 0x3000 && c < 0x3004)) return false;
  return true;
}

std::string trimmed(const std::string& s) {
  const char* cut = " .,;:·\xC2\xB7-()/";
  const size_t a = s.find_first_not_of(cut);
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(cut) - a + 1);
}

}  // namespace

std::vector<DrawnText> drawnTexts() {
  const GlyphMap map = glyphMap();
  std::vector<DrawnText> found;
  const ImDrawData* data = ImGui::GetDrawData();
  for (const ImDrawList* list : data->CmdLists) {
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      // Texts do not continue from one draw command to the next, since the flag starts anew for
      // each.
      bool open = false;
      float lastX = 0.0f;
      const unsigned end = cmd.IdxOffset + cmd.ElemCount;
      // Indices are relative to the command's vertex offset, so that offset is added before the
      // vertex buffer is read.
      auto index = [&](unsigned i) { return cmd.VtxOffset + list->IdxBuffer[static_cast<int>(i)]; };
      for (unsigned i = cmd.IdxOffset; i < end;) {
        uint32_t codepoint = 0;
        if (i + 6 <= end) {
          const unsigned a = index(i);
          // ImGui writes a rectangle as two triangles, a, a+1, a+2 and a, a+2, a+3, with a at the
          // top left and a+2 at the bottom right.
          const bool quad = index(i + 1) == a + 1 && index(i + 2) == a + 2 && index(i + 3) == a &&
                            index(i + 4) == a + 2 && index(i + 5) == a + 3;
          if (quad) {
            const ImDrawVert& tl = list->VtxBuffer[static_cast<int>(a)];
            const ImDrawVert& br = list->VtxBuffer[static_cast<int>(a + 2)];
            // The middle of the quad is well inside the glyph, whereas a corner could fall on a
            // neighbour's pixel. Filled shapes sample a spot without a glyph and give 0.
            codepoint = map.at(ImVec2((tl.uv.x + br.uv.x) / 2.0f, (tl.uv.y + br.uv.y) / 2.0f));
            if (codepoint) {
              if (!open) found.push_back({});
              DrawnText& t = found.back();
              // A glyph left of the one before starts a new line.
              if (open && tl.pos.x < lastX) t.glyphs.push_back({'\n', tl.pos, tl.pos, cmd.ClipRect});
              open = true;
              lastX = tl.pos.x;
              t.glyphs.push_back({codepoint - 1, tl.pos, br.pos, cmd.ClipRect});
              i += 6;
              continue;
            }
          }
        }
        // Any other shape ends the text. The step is one triangle, so a glyph that follows a lone
        // triangle is still found.
        open = false;
        i += 3;
      }
    }
  }
  return found;
}

std::string DrawnText::text() const {
  std::string out;
  for (const DrawnGlyph& g : glyphs) appendUtf8(out, g.codepoint);
  return out;
}

std::vector<std::string> textsOutsideTheCatalogue(const std::vector<DrawnText>& drawn,
                                                  const std::vector<std::string>& names, ImVec4 within) {
  std::vector<std::string> outside;
  // The default rectangle is all zeros, so its right edge does not exceed its left and no glyph is
  // filtered out.
  const bool anywhere = within.z <= within.x;
  auto inside = [&](const DrawnGlyph& g) {
    return anywhere || (g.max.x > within.x && g.min.x < within.z && g.max.y > within.y && g.min.y < within.w);
  };
  for (const DrawnText& d : drawn) {
    // Each stretch at depth 0 is checked once the text has been read through.
    std::vector<std::string> stretches(1);
    int depth = 0;
    for (const DrawnGlyph& g : d.glyphs) {
      const uint32_t c = g.codepoint;
      if (c == '[') {
        // Only the outermost bracket starts a new stretch, which then collects what follows the
        // closing one. "ab[cd]ef" gives "ab" and "ef", so the two sides never join into one word.
        if (depth++ == 0) stretches.emplace_back();
      } else if (c == ']') {
        // A closing bracket without an opening one must not push the depth below 0, or the text
        // after it would be skipped.
        depth = std::max(depth - 1, 0);
      } else if (depth == 0 && c == '\n') {
        stretches.emplace_back();
      } else if (depth == 0 && inside(g)) {
        appendUtf8(stretches.back(), c);
      }
    }
    for (const std::string& stretch : stretches) {
      // Names are cut from a copy, so the report shows the whole stretch as it was drawn.
      std::string rest = stretch;
      // Names shown as they are may sit side by side; each is taken out where it stands.
      for (const std::string& name : names) {
        std::string bare;
        for (char ch : name) {
          // Drawn texts hold no spaces, so a name can match only without its own.
          if (ch != ' ') bare += ch;
        }
        // A space takes the name's place so that the text on both sides cannot close up into a new
        // match. As the bare name has no space, each round leaves less to find and the loop ends.
        // An empty name would be found forever and is skipped.
        for (size_t at; !bare.empty() && (at = rest.find(bare)) != std::string::npos;) rest.replace(at, bare.size(), 1, ' ');
      }
      bool letter = false;
      for (uint32_t c : decodeUtf8(rest)) letter = letter || isLetter(c);
      if (letter) outside.push_back(trimmed(stretch));
    }
  }
  return outside;
}
