// The fonts as the launcher loads them: which scripts every face can draw,
// and each file's bytes held once however many faces read them.
#include "ui/kit/font_files.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "ui/kit/appearance.h"

namespace {

struct Loaded {
  ImGuiContext* context = ImGui::CreateContext();
  Appearance appearance;
  bool ok = loadFonts(appearance, KV_TEST_FONTS);
  ~Loaded() { ImGui::DestroyContext(context); }
};

TEST(FontFiles, EveryFaceDrawsKoreanJapaneseAndChinese) {
  Loaded fonts;
  ASSERT_TRUE(fonts.ok);
  struct Range {
    const char* what;
    ImWchar first, last;
  };
  // Every Hangul syllable and letter; the kana of everyday Japanese; the
  // unified ideographs of Unicode 1.1, which hold the common ones of all three.
  const Range ranges[] = {
      {"Hangul syllables", 0xAC00, 0xD7A3},   {"Hangul letters", 0x3131, 0x318E},
      {"Hiragana", 0x3041, 0x3093},           {"Katakana", 0x30A1, 0x30F6},
      {"CJK unified ideographs", 0x4E00, 0x9FA5},
  };
  const std::map<FontSlot, const char*> faces = {{FontRegular, "Regular"}, {FontSemiBold, "SemiBold"},
                                                 {FontBold, "Bold"},       {FontMono, "Mono"},
                                                 {FontDisplay, "Display"}};
  for (const auto& [slot, name] : faces) {
    ImFont* font = fonts.appearance.fonts[slot];
    ASSERT_NE(font, nullptr) << name;
    for (const Range& r : ranges) {
      int missing = 0;
      for (unsigned c = r.first; c <= r.last; ++c) missing += font->IsGlyphInFont(static_cast<ImWchar>(c)) ? 0 : 1;
      EXPECT_EQ(missing, 0) << name << ": " << r.what;
    }
  }
}

TEST(FontFiles, EachFileIsHeldOnce) {
  Loaded fonts;
  ASSERT_TRUE(fonts.ok);
  std::set<const void*> held;
  size_t heldBytes = 0;
  for (const std::shared_ptr<FontBytes>& file : fonts.appearance.fontFiles) {
    ASSERT_TRUE(file && file->data);
    held.insert(file->data);
    heldBytes += file->size;
  }
  EXPECT_EQ(held.size(), 7u) << "five faces and two fallbacks";
  // Five faces with two fallbacks each, every one reading the launcher's bytes.
  const ImVector<ImFontConfig>& sources = ImGui::GetIO().Fonts->Sources;
  ASSERT_EQ(sources.Size, 15);
  std::map<const void*, int> readers;
  for (const ImFontConfig& source : sources) {
    EXPECT_TRUE(held.count(source.FontData)) << "a copy of " << source.Name;
    EXPECT_FALSE(source.FontDataOwnedByAtlas) << source.Name;
    ++readers[source.FontData];
  }
  EXPECT_EQ(readers[fonts.appearance.fontFiles[0]->data], 5);
  EXPECT_EQ(readers[fonts.appearance.fontFiles[1]->data], 5);
  EXPECT_GT(heldBytes, size_t{4} << 20);
}

TEST(FontFiles, AFolderWithoutTheFallbacksStillGivesEveryFace) {
  // The faces alone, in a folder of their own.
  const std::string folder = ::testing::TempDir() + "kv-faces-only";
  std::filesystem::create_directories(folder);
  for (const char* name : {"AdwaitaSans-Regular.ttf", "AdwaitaSans-SemiBold.ttf", "AdwaitaSans-Bold.ttf",
                           "AdwaitaMono-Regular.ttf", "RussoOne-Regular.ttf"}) {
    std::filesystem::copy_file(std::string(KV_TEST_FONTS) + "/" + name, folder + "/" + name,
                               std::filesystem::copy_options::overwrite_existing);
  }
  ImGuiContext* context = ImGui::CreateContext();
  Appearance appearance;
  EXPECT_TRUE(loadFonts(appearance, folder));
  EXPECT_FALSE(appearance.fonts[FontRegular]->IsGlyphInFont(0xAC00));
  EXPECT_EQ(ImGui::GetIO().Fonts->Sources.Size, 5);
  ImGui::DestroyContext(context);
}

}  // namespace
