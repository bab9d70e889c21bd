#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tessaro {

// One picture per character code, row by row, bit 7 the leftmost pixel;
// all zero where the font has no picture.
template <std::size_t Rows>
using GlyphTable = std::array<std::array<uint8_t, Rows>, 256>;

// The hand-drawn pictures of the text font (box drawing excepted, which
// bitmap_font.cpp generates for the exact cell height). The 8-row set serves
// 8-row cells; the 14-row set serves 14-row cells and, with a blank row
// above, 16-row cells.
const GlyphTable<8>& smallGlyphs();
const GlyphTable<14>& tallGlyphs();

}  // namespace tessaro
