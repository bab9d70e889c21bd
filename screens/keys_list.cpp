/*
 * Builds the key help as a boxed table of text lines and shows it through a scrolling window. A
 * table of rows is turned into lines, either text between vertical bars or a horizontal rule, with
 * a three-line head put in front. The viewer prints that head once, then loops: it paints the
 * window from the current top row, takes a key, and moves the top or returns. The scroll position
 * is local to the call, so a new call starts at row 1.
 */
#include "screens/keys_list.h"

#include <string>
#include <vector>

#include "device/keys.h"
#include "device/screen_device.h"
#include "ui/key_wait.h"

namespace tessaro {

namespace {

// Code page 437 characters of the box and the arrows.
constexpr char kVertical = '\xB3';    // 179
constexpr char kHorizontal = '\xC4';  // 196
constexpr char kDownArrow = '\x19';   // 25
constexpr char kRightArrow = '\x1A';  // 26
constexpr char kUpArrow = '\x18';     // 24
constexpr char kLeftArrow = '\x1B';   // 27

constexpr int kKeyWidth = 10;
constexpr int kDescriptionWidth = 62;

struct Corners {
    char left, middle, right;
};
constexpr Corners kTop{'\xDA', '\xC2', '\xBF'};        // 218 194 191
constexpr Corners kSeparator{'\xC3', '\xC5', '\xB4'};  // 195 197 180
constexpr Corners kBottom{'\xC0', '\xC1', '\xD9'};     // 192 193 217

// Each run is one longer than its column's text width, to cover the blank that textRow puts after
// a bar: 1 + 11 + 1 + 63 + 1 = 77 characters, the same as a text row, so corners and bars line up.
std::string rule(Corners c) {
    return c.left + std::string(kKeyWidth + 1, kHorizontal) + c.middle +
           std::string(kDescriptionWidth + 1, kHorizontal) + c.right;
}

// A text longer than its column is kept whole, so that it shows as a row
// too wide instead of being cut.
std::string padded(std::string text, int width) {
    if (text.size() < static_cast<size_t>(width)) text.resize(static_cast<size_t>(width), ' ');
    return text;
}

std::string textRow(const std::string& key, const std::string& description) {
    // The braces make a string of these two characters; parentheses would take the first as a
    // repeat count.
    const std::string bar{kVertical, ' '};
    return bar + padded(key, kKeyWidth) + bar + padded(description, kDescriptionWidth) + kVertical;
}

// A row of the table: a key with its description, a further line of the
// description (no key), or a rule.
struct Row {
    const char* key;  // nullptr: the row is a rule of the kind in `rule`
    std::string description;
    // Read only when key is null.
    Corners rule = kSeparator;
};
Row separator() {
    return {nullptr, ""};
}

// Must yield kKeysListRows rows, 34 with the rules counted, because showKeysList indexes by that
// constant and not by the size of the list.
std::vector<Row> keysTable() {
    // Starts from a std::string because adding a char to a bare literal would move the pointer
    // instead of joining text.
    const std::string arrows = std::string("the image press ") + kDownArrow + ", " + kRightArrow + ", " + kUpArrow +
                               " or " + kLeftArrow + " key. Press Enter or Esc to leave";
    return {
        {"1..3", "Change buffer. TESRO supports 3 buffers while you're editting."},
        {"", "First time, current buffer is 1, these buffers can be edited"},
        {"", "simultanously by pressing '1', '2' or '3'"},
        separator(),
        {"A", "Animate mode. The image can be animated by this mode. To move"},
        {"", arrows},
        {"", "animate mode and continue editing"},
        separator(),
        {"C", "Change color. You can always change the current color while"},
        {"", "you're editing your image. The number of color is depend on"},
        {"", "screen that you've chosen, for example, SCREEN 1 has 4 colors"},
        {"", "only, and SCREEN 13 has 256 colors! (wow!)"},
        separator(),
        {"G", "Change grid. The first use of this TESRO, the grid size is"},
        {"", "25 x 25. You can change the size from 10x10 to 80x80. Actual-"},
        {"", "ly, it can be changed to 100x100, but I was wondering insuf-"},
        {"", "ficient memory while you're editing, that means HANG!!"},
        separator(),
        {"H", "Rolling image horizontally."},
        separator(),
        {"V", "Rolling image vertically."},
        separator(),
        {"X", "Mirroring image to X-Axis."},
        separator(),
        {"Y", "Mirroring image to Y-Axis."},
        separator(),
        {"Ctrl-C", "Copy image to clipboard. Clipboard is a temporary storage to"},
        {"", "store your image. When you copy your image to clipboard, it"},
        {"", "can be copied easyly to another buffer. (You have 3 buffers)"},
        separator(),
        {"Ctrl-V", "View buffer (also the clipboard)"},
        separator(),
        {"Ctrl-P", "Paste image from clipboard to current buffer"},
        {nullptr, "", kBottom},
    };
}

constexpr const char* kScrollHint = "Press up/down arrow to see next screen";

}  // namespace

std::vector<std::string> keysListLines() {
    std::vector<std::string> lines{rule(kTop), textRow("Keys list", "Description"), rule(kSeparator)};
    // A null key marks a rule, while an empty one gives a text row with a blank key column, as
    // continuation lines need.
    for (const Row& row : keysTable()) lines.push_back(row.key ? textRow(row.key, row.description) : rule(row.rule));
    return lines;
}

void showKeysList(ScreenDevice& screen) {
    const std::vector<std::string> lines = keysListLines();
    // lines[0..2] are the head above the window; keys-list row i is lines[2 + i].
    const auto row = [&lines](int i) -> const std::string& { return lines[static_cast<size_t>(2 + i)]; };
    // 34 - 20 + 1 = 15: the window then shows rows 15 to 34, and a larger top would index past the
    // end of lines.
    constexpr int kLastTop = kKeysListRows - kKeysListWindowRows + 1;

    int top = 1;
    screen.setTextCursor(1, 1);
    for (int i = 0; i < 3; ++i) screen.printText(lines[static_cast<size_t>(i)]);
    screen.setTextCursor(24, 1);
    screen.printText(kScrollHint, false);
    for (;;) {
        for (int i = top; i < top + kKeysListWindowRows; ++i) {
            // Row top lands on screen row 4, just below the head, and row top + 19 on row 23,
            // above the hint.
            const int screenRow = 3 + (i - top + 1);
            screen.setTextCursor(screenRow, 1);
            // A row is 77 characters wide, so blanking all 80 columns first also clears what stood
            // in the last three.
            screen.printText(std::string(80, ' '), false);
            screen.setTextCursor(screenRow, 1);
            screen.printText(row(i));
        }
        const std::string key = nextKey(screen);
        // At either limit top stays as it is, and the loop still repaints the same rows.
        if (isExtendedKey(key, kScanUp) && top > 1) --top;
        if (isExtendedKey(key, kScanDown) && top < kLastTop) ++top;
        if (isOrdinaryKey(key, kKeyEsc) || isOrdinaryKey(key, kKeyEnter)) return;
    }
}

}  // namespace tessaro
