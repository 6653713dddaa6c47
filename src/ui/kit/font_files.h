// The launcher's font files as the GUI's atlas reads them: five faces, and
// two fallbacks merged into each for the scripts the faces lack.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

struct Appearance;

// One font file's bytes, read once; every face that merges it reads these in
// place. Held in the GUI allocator's memory, which the atlas frees itself
// when it refuses a source.
struct FontBytes {
  FontBytes() = default;
  FontBytes(const FontBytes&) = delete;
  FontBytes& operator=(const FontBytes&) = delete;
  ~FontBytes();

  unsigned char* data = nullptr;
  size_t size = 0;
};

// The file's bytes when it is a font the rasteriser can trust, else null.
std::shared_ptr<FontBytes> readFontFile(const std::string& path);

// Adds the faces to the current GUI context's atlas and fills
// `appearance.fonts`; a file that cannot be loaded is named on standard
// error. False when a face is missing (a fallback may be).
bool loadFonts(Appearance& appearance, const std::string& folder);
