/*
 * Paints text cells into a framebuffer and remembers what was painted, so that a later pass
 * redraws just the cells whose character or colour differs. The remembered cells lie row by row,
 * in the order the update loop visits them.
 */
#include "device/text_picture.h"

#include <array>
#include <cstdint>

#include "device/bitmap_font.h"

namespace tessaro {

namespace {

void drawCell(Framebuffer& picture, int row, int column, TextScreen::Cell cell) {
    constexpr int h = kTextScreenCellHeight;
    const auto glyph = bitmapGlyph(cell.ch, h);
    // Row 3, column 10 starts at x 72, y 32 with cells 16 high.
    const int x0 = (column - 1) * 8, y0 = (row - 1) * h;
    std::array<uint8_t, 8> line{};
    for (int r = 0; r < h; ++r) {
        for (int b = 0; b < 8; ++b) line[b] = (glyph[r] & (0x80 >> b)) ? cell.colour : 0;
        picture.writeSpan(x0, y0 + r, line.data(), 8);
    }
}

bool sameLook(TextScreen::Cell a, TextScreen::Cell b) {
    return a.ch == b.ch && a.colour == b.colour;
}

}  // namespace

void TextPicture::start(const TextScreen& text, Framebuffer& picture) {
    picture.reset(kTextPictureWidth, kTextPictureHeight);
    // A blank cell in any colour is what the cleared picture shows.
    drawn_.assign(static_cast<std::size_t>(TextScreen::kColumns) * TextScreen::kRows, TextScreen::Cell{});
    update(text, picture);
}

// Needs start to have run first: it sizes the remembered cells, which the iterator here steps
// through without a bounds check.
void TextPicture::update(const TextScreen& text, Framebuffer& picture) {
    auto drawn = drawn_.begin();
    for (int row = 1; row <= TextScreen::kRows; ++row) {
        for (int column = 1; column <= TextScreen::kColumns; ++column, ++drawn) {
            const TextScreen::Cell& cell = text.cell(row, column);
            if (sameLook(cell, *drawn)) continue;
            drawCell(picture, row, column, cell);
            *drawn = cell;
        }
    }
}

}  // namespace tessaro
