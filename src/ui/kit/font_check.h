// Whether a TrueType file is safe for the GUI's font rasteriser.
//
// stb_truetype trusts every offset, count and index a font holds, so a damaged
// or hostile file makes it read or write outside the file. fontFileProblem
// checks, before the file reaches the font atlas, each value that stb_truetype
// reads for what the atlas asks of it: the table directory, the character map
// it chooses, the metrics, the glyph index and every glyph's outline.
#pragma once

#include <cstddef>
#include <string>

// Empty when the file is safe to hand to the atlas; otherwise what is wrong.
std::string fontFileProblem(const unsigned char* data, size_t size);
