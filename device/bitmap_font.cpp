#include "device/bitmap_font.h"

#include <algorithm>

#include "device/bitmap_font_glyphs.h"

namespace tessaro {

namespace {

constexpr int kMaxRows = 16;

enum BoxArm : unsigned { kUp = 1, kDown = 2, kLeft = 4, kRight = 8 };

// The single-line box-drawing characters, by the arms they reach out with.
unsigned boxArms(unsigned char ch) {
    switch (ch) {
    case 179: return kUp | kDown;
    case 180: return kUp | kDown | kLeft;
    case 191: return kDown | kLeft;
    case 192: return kUp | kRight;
    case 193: return kUp | kLeft | kRight;
    case 194: return kDown | kLeft | kRight;
    case 195: return kUp | kDown | kRight;
    case 196: return kLeft | kRight;
    case 197: return kUp | kDown | kLeft | kRight;
    case 217: return kUp | kLeft;
    case 218: return kDown | kRight;
    default: return 0;
    }
}

// Box drawing is generated for the exact cell height so that neighbouring
// cells join: every vertical stroke in column 3, every horizontal stroke in
// the cell's middle row, each arm running to the cell's edge.
std::array<uint8_t, kMaxRows> boxGlyph(unsigned arms, int rows) {
    constexpr uint8_t kStem = 0x80 >> 3;
    constexpr uint8_t kLeftHalf = 0xF0, kRightHalf = 0x1F;
    std::array<uint8_t, kMaxRows> glyph{};
    const int middle = (rows - 1) / 2;
    for (int r = 0; r < rows; ++r) {
        if (((arms & kUp) && r <= middle) || ((arms & kDown) && r >= middle)) glyph[r] = kStem;
    }
    if (rows > 0) {
        if (arms & kLeft) glyph[middle] |= kLeftHalf;
        if (arms & kRight) glyph[middle] |= kRightHalf;
    }
    return glyph;
}

// The drawn height nearest to the cell's: 8, 14 or 16, ties to the smaller.
int designRows(int cellHeight) {
    if (cellHeight <= 11) return 8;
    if (cellHeight <= 15) return 14;
    return 16;
}

}  // namespace

std::array<uint8_t, 16> bitmapGlyph(unsigned char ch, int cellHeight) {
    const int rows = std::clamp(cellHeight, 0, kMaxRows);
    if (const unsigned arms = boxArms(ch)) return boxGlyph(arms, rows);

    std::array<uint8_t, kMaxRows> glyph{};
    switch (designRows(cellHeight)) {
    case 8: std::copy(smallGlyphs()[ch].begin(), smallGlyphs()[ch].end(), glyph.begin()); break;
    case 14: std::copy(tallGlyphs()[ch].begin(), tallGlyphs()[ch].end(), glyph.begin()); break;
    default: std::copy(tallGlyphs()[ch].begin(), tallGlyphs()[ch].end(), glyph.begin() + 1); break;
    }
    std::fill(glyph.begin() + rows, glyph.end(), uint8_t{0});
    return glyph;
}

}  // namespace tessaro
