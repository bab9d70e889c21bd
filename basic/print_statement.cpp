#include <algorithm>

#include "basic/basic_error.h"
#include "basic/interpreter.h"
#include "basic/number_text.h"

namespace tessaro {

namespace {

constexpr int kZoneWidth = 14;

bool isCursorControl(char c) {
    return c == '\x0b' || c == '\x0c' || (c >= '\x1c' && c <= '\x1f');
}

}  // namespace

int Interpreter::column() const {
    return screen_.textCursorColumn();
}

// A line end on the screen. In a graphics mode BASIC keeps the bottom row
// out of the scrolling: from the row above it (or from it) the rows above
// scroll up, and the cursor stays on the row above it.
void Interpreter::newLine() {
    if (!screen_.facts().graphics()) {
        screen_.printText({}, true);
        return;
    }
    const int bottom = std::max(1, screen_.textRows() - 1);
    const int row = screen_.textCursorRow();
    if (row < bottom) {
        screen_.setTextCursor(row + 1, 1);
        return;
    }
    const int h = screen_.facts().textCellHeight, w = screen_.width();
    if (bottom > 1) {
        GraphicsArray rows;
        const std::size_t rowBytes = static_cast<std::size_t>(w * screen_.bitsPerPixel() + 7) / 8;
        rows.elements.resize(3 + rowBytes * static_cast<std::size_t>(screen_.facts().planes() * (bottom - 1) * h) / 2);
        screen_.captureRect(0, h, w - 1, bottom * h - 1, rows);
        screen_.putImage(0, 0, rows, PutManner::Pset);
    }
    screen_.fillPixelBox(0, (bottom - 1) * h, w - 1, bottom * h - 1, 0);
    screen_.setTextCursor(bottom, 1);
}

// The moves wrap around the line ends within the rows that scroll (all but
// the bottom one), and stop at their top and bottom; on the bottom row,
// once the cursor is there, they stay on it. CLS clears those rows.
void Interpreter::cursorControl(char c) {
    const int width = screen_.textColumns(), rows = screen_.textRows(), bottom = std::max(1, rows - 1);
    const bool onBottomRow = screen_.textCursorRow() == rows;
    int row = screen_.textCursorRow(), col = std::min(column(), width);
    switch (c) {
    case '\x0b': row = col = 1; break;
    case '\x0c':
        if (screen_.facts().graphics())
            screen_.fillPixelBox(0, 0, screen_.width() - 1, bottom * screen_.facts().textCellHeight - 1, 0);
        else screen_.clearScreen();
        row = col = 1;
        break;
    case '\x1c': ++col; break;
    case '\x1d': --col; break;
    case '\x1e': --row; break;
    default: ++row; break;
    }
    if (onBottomRow && row == rows) {
        col = std::clamp(col, 1, width);
    } else {
        if (col > width) {
            if (row < bottom) col -= width, ++row;
            else col = width;
        } else if (col < 1) {
            if (row > 1) col += width, --row;
            else col = 1;
        }
        row = std::clamp(row, 1, bottom);
    }
    screen_.setTextCursor(row, col);
}

// Writes text at the cursor as BASIC's screen does: a line full to its last
// column goes on at the next (on the bottom row the last column is written
// over), CR and LF end the line. With `fit` (PRINT's words) a word that does
// not fit on the rest of the line starts a new one, but not on the bottom
// row; after the last column BASIC's cursor still counts as on it, so one
// character more goes on at the next line without a line end. `printed`
// gets the text, a line end for CR and LF and at `lineEnd`.
void Interpreter::printString(const std::string& text, bool lineEnd, bool fit) {
    const int width = screen_.textColumns();
    const auto endLine = [&] {
        newLine();
        if (printed_) *printed_ += '\n';
    };
    const int col = std::min(column(), width);
    if (fit && !text.empty() && col != 1 && screen_.textCursorRow() != screen_.textRows()) {
        int shown = 0;
        bool lineBreak = false;
        for (char c : text) {
            if (c == '\r' || c == '\n') {
                lineBreak = true;
                break;
            }
            if (static_cast<unsigned char>(c) >= ' ') ++shown;
        }
        if (!lineBreak && col - 1 + shown > width) endLine();
    }
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == '\r' || c == '\n') {
            endLine();
            ++at;
            continue;
        }
        if (c == '\a') {
            if (printed_) *printed_ += c;
            ++at;
            continue;
        }
        if (isCursorControl(c)) {
            cursorControl(c);
            if (printed_) *printed_ += c;
            ++at;
            continue;
        }
        if (c == '\t') {
            // On to the next tab stop (every 8 columns) in blanks, counted
            // from the last column when past it; the printed text keeps the tab.
            std::string* const printed = printed_;
            printed_ = nullptr;
            printString(std::string(static_cast<std::size_t>(8 - (std::min(column(), width) - 1) % 8), ' '), false);
            printed_ = printed;
            if (printed_) *printed_ += c;
            ++at;
            continue;
        }
        if (column() > width) {
            if (screen_.textCursorRow() == screen_.textRows()) screen_.setTextCursor(screen_.textRows(), width);
            else newLine();
        }
        std::size_t room = static_cast<std::size_t>(width - column() + 1), n = 0;
        while (n < room && at + n < text.size() && text[at + n] != '\r' && text[at + n] != '\n' &&
               text[at + n] != '\a' && text[at + n] != '\t' && !isCursorControl(text[at + n]))
            ++n;
        const std::string piece = text.substr(at, n);
        screen_.printText(piece, false);
        if (printed_) *printed_ += piece;
        at += n;
    }
    if (lineEnd) {
        // After the last column BASIC ends the line twice, and says so twice.
        if (column() > width) endLine();
        endLine();
    }
}

// A message of BASIC's own (a soft error) and its line end: unlike PRINT's,
// one line end even when the message filled the line to its last column.
void Interpreter::printMessage(const std::string& text) {
    printString(text, false);
    newLine();
    if (printed_) *printed_ += '\n';
}

void Interpreter::print(const Stmt& s) {
    bool lineEnd = true;
    for (const PrintItem& item : s.printItems) {
        if (item.separator == ',') {
            const int width = screen_.textColumns();
            const int zones = std::max(1, width / kZoneWidth);
            const int next = (column() - 1) / kZoneWidth + 1;
            if (next >= zones && width >= kZoneWidth) {
                newLine();
                if (printed_) *printed_ += '\n';
            } else {
                printString(std::string(static_cast<std::size_t>(1 + kZoneWidth * next - column()), ' '), false);
            }
        } else if (item.expr >= 0) {
            const Value v = eval(item.expr);
            printString(v.isString() ? v.text : numberText(v) + " ", false, true);
        }
        lineEnd = item.separator == 0;
    }
    if (lineEnd) printString({}, true);
}

}  // namespace tessaro
