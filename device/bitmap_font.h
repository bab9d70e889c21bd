#pragma once

#include <array>
#include <cstdint>

namespace tessaro {

// The built-in text font of the graphics screen, drawn for this project.
// Cells are 8 pixels wide and 8, 14 or 16 high; row r of the result is the
// glyph's row r, bit 7 the leftmost pixel. Rows past cellHeight are 0.
// Another cell height gets the pictures of the nearest of 8, 14 and 16 (ties
// to the smaller), cut off at cellHeight; box-drawing characters are made for
// the exact height (up to 16) so that they always reach the cell's edges.
// The font covers printable ASCII, the arrows 24-27, 127 (house), 130 (e
// acute) and the single-line box drawing 179-218; every other character
// comes out blank.
std::array<uint8_t, 16> bitmapGlyph(unsigned char ch, int cellHeight);

}  // namespace tessaro
