// Every character of each shipped catalogue has a glyph in the faces that
// draw it: the Latin and Cyrillic languages (and the pseudo-language) in each
// main face itself, Chinese, Japanese and Korean in the fallbacks merged into them.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>
#include <imgui_internal.h>

#include <set>
#include <string>
#include <vector>

#include "language/catalogue.h"
#include "ui/ui_fixture.h"

namespace {

std::set<ImWchar> charactersOf(const char* language) {
  const std::string path = std::string(KV_LANGUAGES_DIR) + "/" + language + ".mo";
  size_t size = 0;
  void* data = SDL_LoadFile(path.c_str(), &size);
  EXPECT_NE(data, nullptr) << path;
  if (!data) return {};
  Catalogue c;
  EXPECT_EQ(readCatalogue(std::string(static_cast<const char*>(data), size), c), "") << path;
  SDL_free(data);
  std::set<ImWchar> found;
  for (const Catalogue::Entry& e : c.slots) {
    if (e.keyLength == kNoEntry) continue;
    const char* p = c.bytes.data() + e.valueOffset;
    const char* end = p + e.valueLength;
    while (p < end) {
      unsigned int ch = 0;
      p += std::max(ImTextCharFromUtf8(&ch, p, end), 1);
      // Spaces and the NULs between plural forms draw nothing.
      if (ch > 0x20 && ch != 0xA0 && ch != 0x3000) found.insert(static_cast<ImWchar>(ch));
    }
  }
  EXPECT_GT(found.size(), 20u) << language;
  return found;
}

std::string hex(ImWchar c) {
  char text[16];
  SDL_snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

TEST(CatalogueFonts, EachLanguagesLettersHaveGlyphs) {
  UiHarness ui;
  // The harness loads the faces alone; the fallbacks are read here as the launcher merges them.
  std::vector<ImFont*> fallbacks;
  for (const char* name : {"DroidSansFallbackFull.ttf", "NanumSquareR.ttf"}) {
    const std::string path = std::string(KV_TEST_FONTS) + "/" + name;
    fallbacks.push_back(ImGui::GetIO().Fonts->AddFontFromFileTTF(path.c_str(), 18.0f));
    ASSERT_NE(fallbacks.back(), nullptr) << name;
  }
  const std::pair<const char*, ImFont*> mainFaces[] = {{"AdwaitaSans-Regular", ui.state.appearance.fonts[FontRegular]},
                                                       {"AdwaitaSans-SemiBold", ui.state.appearance.fonts[FontSemiBold]},
                                                       {"AdwaitaSans-Bold", ui.state.appearance.fonts[FontBold]},
                                                       {"AdwaitaMono-Regular", ui.state.appearance.fonts[FontMono]}};
  for (const char* language : {"de", "fr", "es", "pt_BR", "ru", "pl", "pseudo"}) {
    for (ImWchar c : charactersOf(language)) {
      for (auto [face, font] : mainFaces) EXPECT_TRUE(font->IsGlyphInFont(c)) << language << " " << hex(c) << " in " << face;
    }
  }
  for (const char* language : {"ja", "zh_CN", "ko"}) {
    for (ImWchar c : charactersOf(language)) {
      bool drawn = ui.state.appearance.fonts[FontRegular]->IsGlyphInFont(c);
      for (ImFont* fallback : fallbacks) drawn = drawn || fallback->IsGlyphInFont(c);
      EXPECT_TRUE(drawn) << language << " " << hex(c);
    }
  }
}

}  // namespace
