#include "ui/kit/font_files.h"

#include <SDL3/SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cstdio>

#include "ui/kit/appearance.h"
#include "ui/kit/font_check.h"

namespace {

constexpr float kFontSize = 18.0f;
constexpr size_t kLargestFontFile = size_t{1} << 30;

struct FaceFile {
  const char* name;
  FontSlot slots[2];
};
constexpr FaceFile kFaces[] = {
    {"AdwaitaSans-Regular.ttf", {FontRegular, FontRegular}},  {"AdwaitaSans-SemiBold.ttf", {FontSemiBold, FontSemiBold}},
    {"AdwaitaSans-Bold.ttf", {FontBold, FontBoldAgain}},      {"AdwaitaMono-Regular.ttf", {FontMono, FontMono}},
    {"RussoOne-Regular.ttf", {FontDisplay, FontDisplay}},
};

// Merged into every face in this order: Chinese and Japanese, then Korean.
constexpr const char* kFallbackFiles[] = {"DroidSansFallbackFull.ttf", "NanumSquareR.ttf"};
// The first fallback holds a few Hangul syllables and letters of its own;
// leaving them to the second keeps a Korean line in one face.
constexpr ImWchar kHangulRanges[] = {0x3131, 0x318E, 0xAC00, 0xD7A3, 0};

// Adds a face, or merges a fallback into the last face, reading the file's
// bytes where they are. This atlas copies the data of a source it is told it
// does not own, so each source is added as owned and then told otherwise:
// the bytes stay the launcher's, one copy for every face that reads them.
ImFont* addFont(FontBytes* file, bool merge, const ImWchar* excluded) {
  if (!file || !file->data) return nullptr;
  ImGuiIO& io = ImGui::GetIO();
  // A broken file is an error we report, not an assertion.
  const bool asserts = io.ConfigErrorRecoveryEnableAssert;
  io.ConfigErrorRecoveryEnableAssert = false;
  ImFontConfig config;
  config.MergeMode = merge;
  config.FontDataOwnedByAtlas = true;
  config.GlyphExcludeRanges = excluded;
  ImFont* font = io.Fonts->AddFontFromMemoryTTF(file->data, static_cast<int>(file->size), kFontSize, &config);
  io.ConfigErrorRecoveryEnableAssert = asserts;
  if (font) {
    io.Fonts->Sources.back().FontDataOwnedByAtlas = false;
  } else {
    // A source the atlas refused has been freed with it.
    file->data = nullptr;
    file->size = 0;
  }
  return font;
}

}  // namespace

FontBytes::~FontBytes() {
  if (data) IM_FREE(data);
}

std::shared_ptr<FontBytes> readFontFile(const std::string& path) {
  SDL_IOStream* in = SDL_IOFromFile(path.c_str(), "rb");
  if (!in) return nullptr;
  auto file = std::make_shared<FontBytes>();
  const Sint64 size = SDL_GetIOSize(in);
  if (size > 0 && static_cast<uint64_t>(size) < kLargestFontFile) {
    // Read straight into memory of the atlas's allocator.
    file->data = static_cast<unsigned char*>(IM_ALLOC(static_cast<size_t>(size)));
    file->size = static_cast<size_t>(size);
    if (SDL_ReadIO(in, file->data, file->size) != file->size) file = nullptr;
  } else {
    file = nullptr;
  }
  SDL_CloseIO(in);
  // The rasteriser trusts the file's offsets, so a damaged font is refused first.
  if (file && !fontFileProblem(file->data, file->size).empty()) file = nullptr;
  return file;
}

bool loadFonts(Appearance& appearance, const std::string& folder) {
  appearance.fontFiles.clear();
  appearance.fontFiles.reserve(std::size(kFaces) + std::size(kFallbackFiles));
  // Glyphs of other scripts come from the fallbacks, loaded only when drawn.
  for (const char* name : kFallbackFiles) {
    appearance.fontFiles.push_back(readFontFile(folder + "/" + name));
    if (!appearance.fontFiles.back()) std::fprintf(stderr, "launcher: cannot load font %s/%s\n", folder.c_str(), name);
  }
  appearance.fonts = {};
  for (const FaceFile& face : kFaces) {
    const std::string path = folder + "/" + face.name;
    appearance.fontFiles.push_back(readFontFile(path));
    ImFont* font = addFont(appearance.fontFiles.back().get(), false, nullptr);
    if (!font) std::fprintf(stderr, "launcher: cannot load font %s\n", path.c_str());
    for (size_t i = 0; font && i < std::size(kFallbackFiles); ++i) {
      addFont(appearance.fontFiles[i].get(), true, i == 0 ? kHangulRanges : nullptr);
    }
    for (FontSlot slot : face.slots) appearance.fonts[static_cast<size_t>(slot)] = font;
  }
  return std::all_of(appearance.fonts.begin(), appearance.fonts.end(), [](ImFont* f) { return f != nullptr; });
}
