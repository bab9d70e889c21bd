/*
 * Prints text at a cursor whose rows and columns count from 1. In mode 0 the characters go to the
 * text screen; in other modes each is drawn as a glyph in a cell 8 pixels wide, and the cursor,
 * wrapping and scrolling are kept here.
 */
#include <algorithm>
#include <cstring>

#include "device/bitmap_font.h"
#include "device/format_field.h"
#include "device/screen_device.h"

namespace tessaro {

int ScreenDevice::textRows() const {
    // The division drops a partial row at the bottom: 350 lines with cells of 14 give 25 rows.
    return mode_ == 0 ? TextScreen::kRows : screen_.height() / facts_->textCellHeight;
}

int ScreenDevice::textColumns() const {
    return mode_ == 0 ? TextScreen::kColumns : screen_.width() / 8;
}

void ScreenDevice::setTextCursor(int row, int column) {
    if (mode_ == 0) {
        text_.setCursor(row, column);
        return;
    }
    textRow_ = std::clamp(row, 1, textRows());
    textColumn_ = std::clamp(column, 1, textColumns());
}

void ScreenDevice::setTextColor(int colour) {
    textColour_ = colour;
}

// Draws one character into the cell under the text cursor: the glyph in the
// text colour, the rest of the cell in colour 0.
void ScreenDevice::drawCharCell(uint8_t ch) {
    const int h = facts_->textCellHeight;
    const auto rows = bitmapGlyph(ch, h);
    const int x0 = (textColumn_ - 1) * 8, y0 = (textRow_ - 1) * h;
    const uint8_t fg = mask(textColour_);
    for (int r = 0; r < h; ++r) {
        // Bit 7 is the leftmost pixel, and clear bits are written as 0, so a new character fully
        // replaces the old one.
        for (int b = 0; b < 8; ++b) plot(x0 + b, y0 + r, (rows[r] & (0x80 >> b)) ? fg : 0);
    }
}

void ScreenDevice::printText(const std::string& text, bool lineEnd) {
    if (mode_ == 0) {
        text_.print(text, lineEnd, static_cast<uint8_t>(textColour_ & 0x0F));
        textChanged();
        return;
    }
    const int h = facts_->textCellHeight;
    auto newLine = [&] {
        textColumn_ = 1;
        if (textRow_ < textRows()) {
            ++textRow_;
            return;
        }
        // Scroll the text rows of the screen up by one.
        const int w = screen_.width(), used = textRows() * h;
        // Going from the top down, each line is read before it is overwritten.
        for (int y = 0; y + h < used; ++y) std::memcpy(screen_.row(y), screen_.row(y + h), static_cast<size_t>(w));
        fillClipped(0, used - h, w - 1, used - 1, 0);
        screen_.touch(0, 0, w - 1, used - 1);
    };
    for (unsigned char ch : text) {
        // Wrapping waits for the next character: a full last row does not scroll by itself, and a
        // line end after it moves down one row, not two.
        if (textColumn_ > textColumns()) newLine();
        drawCharCell(ch);
        ++textColumn_;
    }
    if (lineEnd) newLine();
}

void ScreenDevice::printFormatted(const std::string& picture, double value, bool lineEnd) {
    printText(formatField(picture, value), lineEnd);
}

}  // namespace tessaro
