/*
 * Keeps the text screen as one row-by-row array of cells, which printing fills at the cursor and
 * scrolling shifts up by a row.
 */
#include "device/text_screen.h"

#include <algorithm>

#include "device/cp437.h"

namespace tessaro {

void TextScreen::clear() {
    std::fill(cells_.begin(), cells_.end(), Cell{});
    row_ = column_ = 1;
}

void TextScreen::setCursor(int row, int column) {
    row_ = std::clamp(row, 1, kRows);
    column_ = std::clamp(column, 1, kColumns);
}

void TextScreen::newLine() {
    column_ = 1;
    if (row_ < kRows) {
        ++row_;
        return;
    }
    // The cursor stays on row 25 while the rows move up, and row 1 is lost.
    std::move(cells_.begin() + kColumns, cells_.end(), cells_.begin());
    std::fill(cells_.end() - kColumns, cells_.end(), Cell{});
}

void TextScreen::print(const std::string& text, bool lineEnd, uint8_t colour) {
    for (unsigned char ch : text) {
        // The wrap waits for the next character: after the 80th the column is 81, so a full line
        // with a line end advances one row, not two.
        if (column_ > kColumns) newLine();
        cells_[(row_ - 1) * kColumns + (column_ - 1)] = Cell{ch, colour};
        ++column_;
    }
    if (lineEnd) newLine();
}

std::string TextScreen::lineUtf8(int row) const {
    int last = kColumns;
    while (last > 0 && cell(row, last).ch == ' ') --last;
    std::string out;
    for (int c = 1; c <= last; ++c) {
        const uint8_t ch = cell(row, c).ch;
        // Only spaces are trimmed above, so a trailing NUL stays and comes out as a space.
        appendUtf8(out, ch == 0 ? U' ' : cp437ToUnicode(ch));
    }
    return out;
}

int TextScreen::usedRows() const {
    return column_ == 1 ? row_ - 1 : row_;
}

}  // namespace tessaro
