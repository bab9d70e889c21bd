/*
 * Runs a blocking edit loop on the device's text output and works out beforehand which pixels it
 * can touch. inputField holds the answer in a local string and shows each change at once;
 * inputFieldArea mirrors its cell arithmetic without drawing, so a change to the caret or the echo
 * has to be made in both.
 */
#include "ui/input_field.h"

#include <algorithm>

#include "device/keys.h"
#include "device/screen_device.h"
#include "ui/key_wait.h"

namespace tessaro {

namespace {

// The blank wipes the old caret after Backspace: "50_ " turns into "5_  ".
const std::string kCaret = "_ ";

bool acceptedCharacter(const std::string& key) {
    // Extended keys are longer than one character, so Up, which is NUL H, does not pass as the
    // letter H.
    if (key.size() != 1) return false;
    const char c = key[0];
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':';
}

}  // namespace

std::string inputField(ScreenDevice& screen, int column, int row, int maxLength) {
    const size_t most = static_cast<size_t>(std::max(maxLength, 0));
    std::string text;
    screen.setTextCursor(row, column);
    screen.printText(kCaret, true);
    for (;;) {
        const std::string key = nextKey(screen);
        if (acceptedCharacter(key)) {
            if (text.size() >= most) continue;
            text += key;
            // The new character goes where the caret stood: the first one, with size 1, lands on
            // column itself.
            screen.setTextCursor(row, column + static_cast<int>(text.size()) - 1);
            screen.printText(key, false);
            screen.printText(kCaret, true);
        } else if (isOrdinaryKey(key, kKeyBackspace) && !text.empty()) {
            text.pop_back();
            screen.setTextCursor(row, column);
            screen.printText(text, false);
            screen.printText(kCaret, true);
        } else if (isOrdinaryKey(key, kKeyEnter)) {
            return text;
        } else if (isOrdinaryKey(key, kKeyEsc)) {
            return {};
        }
    }
}

Rect inputFieldArea(const ScreenDevice& screen, int column, int row, int maxLength) {
    if (!screen.facts().graphics()) return {};
    const int columns = screen.textColumns(), rows = screen.textRows();
    const int cellHeight = screen.facts().textCellHeight;
    // Cells counted along the text screen from 0, as printing runs on through
    // the end of a row; the longest text is followed by the caret's two cells.
    const long first = static_cast<long>(std::clamp(row, 1, rows) - 1) * columns + (std::clamp(column, 1, columns) - 1);
    // At row 10, column 40 of 80 with at most 2 characters, first is 759 and last 762, which gives
    // pixels 312 to 343.
    const long last = first + std::max(maxLength, 0) + 1;
    const int firstRow = static_cast<int>(first / columns);
    const long lastRow = last / columns;
    if (lastRow >= rows - 1) return {0, 0, screen.width() - 1, screen.height() - 1};
    if (lastRow == firstRow)
        return {static_cast<int>(first % columns) * 8,
                firstRow * cellHeight,
                static_cast<int>(last % columns) * 8 + 7,
                (firstRow + 1) * cellHeight - 1};
    return {0, firstRow * cellHeight, columns * 8 - 1, (static_cast<int>(lastRow) + 1) * cellHeight - 1};
}

}  // namespace tessaro
