// The texts a frame drew, read back from its vertices: every glyph quad is
// matched to the font atlas glyph whose pixels it shows. So a test sees what
// reached the screen, however the page drew it.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <string>
#include <vector>

// One glyph drawn, or a line feed (codepoint '\n') where the glyphs go back
// to the left, to a new line. Spaces draw nothing and are not there.
struct DrawnGlyph {
  uint32_t codepoint = 0;
  ImVec2 min, max;
  // The draw command's clip rectangle (x0, y0, x1, y1): a glyph that crosses it is cut.
  ImVec4 clip;
};
// Glyphs drawn one after another with nothing else between them: one text,
// or a few drawn back to back.
struct DrawnText {
  std::vector<DrawnGlyph> glyphs;
  // UTF-8, line feeds included.
  std::string text() const;
};

// What the last frame drew (ImGui::GetDrawData), in drawing order. Call it
// after a frame that added no glyph to the atlas (a second frame of the same
// page), so the atlas's glyphs are the ones the vertices show.
std::vector<DrawnText> drawnTexts();

// The parts of the drawn texts that the pseudo-language's brackets do not
// enclose and that hold a letter, one for each line: texts drawn without the
// catalogue. A bracket stays open over a line's end (a wrapped text). Glyphs
// outside `within` (x0, y0, x1, y1; when it is not empty) are left out. Texts in
// `names` (values and names shown as they are) are left out.
std::vector<std::string> textsOutsideTheCatalogue(const std::vector<DrawnText>& drawn,
                                                  const std::vector<std::string>& names, ImVec4 within = {});
