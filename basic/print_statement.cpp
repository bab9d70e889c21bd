#include "basic/basic_error.h"
#include "basic/interpreter.h"
#include "basic/number_text.h"

namespace tessaro {

namespace {

constexpr int kZoneWidth = 14;

}  // namespace

int Interpreter::column() const {
    return screen_.textCursorColumn();
}

// Writes a word as BASIC's screen does: a word that does not fit on the rest
// of the line starts a new one (but not on the bottom row), and a line full
// to its last column goes on at the next. `printed` gets a line end at each
// new line.
void Interpreter::printString(const std::string& text, bool lineEnd) {
    const int width = screen_.textColumns();
    auto newLine = [&] {
        screen_.printText({}, true);
        if (printed_) *printed_ += '\n';
    };
    if (!text.empty() && column() != 1 && column() - 1 + static_cast<int>(text.size()) > width &&
        screen_.textCursorRow() != screen_.textRows())
        newLine();
    std::size_t at = 0;
    while (at < text.size()) {
        if (column() > width) newLine();
        const std::size_t room = static_cast<std::size_t>(width - column() + 1);
        const std::string piece = text.substr(at, room);
        screen_.printText(piece, false);
        if (printed_) *printed_ += piece;
        at += piece.size();
    }
    if (lineEnd) {
        if (column() > width) newLine();
        newLine();
    }
}

void Interpreter::print(const Stmt& s) {
    bool lineEnd = true;
    for (const PrintItem& item : s.printItems) {
        if (item.separator == ',') {
            const int width = screen_.textColumns();
            const int zones = std::max(1, width / kZoneWidth);
            const int next = (column() - 1) / kZoneWidth + 1;
            if (next >= zones && width >= kZoneWidth) {
                screen_.printText({}, true);
                if (printed_) *printed_ += '\n';
            } else {
                const std::string spaces(static_cast<std::size_t>(1 + kZoneWidth * next - column()), ' ');
                screen_.printText(spaces, false);
                if (printed_) *printed_ += spaces;
            }
        } else if (item.expr >= 0) {
            const Value v = eval(item.expr);
            printString(v.isString() ? v.text : numberText(v) + " ", false);
        }
        lineEnd = item.separator == 0;
    }
    if (lineEnd) printString({}, true);
}

}  // namespace tessaro
