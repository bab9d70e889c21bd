#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/cp437.h"
#include "screens/keys_list.h"
#include "tests/support/expected_text.h"
#include "tests/support/scripted_editor.h"

namespace tessaro {
namespace {

using testing::ScriptedEditor;

std::string utf8(const std::string& cp437) {
    std::string out;
    for (unsigned char ch : cp437) appendUtf8(out, cp437ToUnicode(ch));
    return out;
}

// The code page 437 bytes of a text row, trailing blanks removed.
std::string rowBytes(const TextScreen& text, int row) {
    std::string bytes;
    for (int c = 1; c <= TextScreen::kColumns; ++c) bytes += static_cast<char>(text.cell(row, c).ch);
    return bytes.substr(0, bytes.find_last_not_of(' ') + 1);
}

const std::string kHint = "Press up/down arrow to see next screen";

// The keys list on the headless device, with the text screen looked at on
// every poll.
struct KeysListRun {
    explicit KeysListRun(const std::string& keys) : e(keys) {
        e.screen.setMode(0);
        e.frontend.onPoll = [this](const Framebuffer&) {
            std::vector<std::string> rows;
            for (int r = 1; r <= TextScreen::kRows; ++r) rows.push_back(rowBytes(e.screen.textScreen(), r));
            polls.push_back(rows);
            if (spoilRow10) {
                e.screen.setTextCursor(10, 1);
                e.screen.printText("spoilt");
            }
        };
    }
    // True when the list ended by a key rather than by the end of the script.
    bool run() {
        return ScriptedEditor::untilTheScriptEnds([&] { showKeysList(e.screen); });
    }

    ScriptedEditor e;
    std::vector<std::vector<std::string>> polls;  // rows 1 to 25 at each poll
    bool spoilRow10 = false;
};

// The first keys-list row a screen's window shows, checked row by row
// against the list with its head, the hint and nothing else; 0 when the
// screen is no window of the list.
int topOf(const std::vector<std::string>& rows) {
    const std::vector<std::string> lines = keysListLines();
    for (int i = 0; i < 3; ++i)
        if (rows[i] != lines[i]) return 0;
    if (rows[23] != kHint || rows[24] != "") return 0;
    for (int top = 1; top + kKeysListWindowRows - 1 <= kKeysListRows; ++top) {
        bool all = true;
        for (int k = 0; k < kKeysListWindowRows && all; ++k) all = rows[3 + k] == lines[2 + top + k];
        if (all) return top;
    }
    return 0;
}

std::vector<int> topsOf(const KeysListRun& run) {
    std::vector<int> tops;
    for (const auto& rows : run.polls) tops.push_back(topOf(rows));
    return tops;
}

std::string repeated(const std::string& key, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += key + " ";
    return s;
}

// The window at each poll: Up at the top and Down with the bottom border on
// row 23 change nothing, other keys neither; Esc and Enter end the list and
// leave the keys after them unread.
TEST(KeysList, UpAndDownMoveTheWindowWithinTheList) {
    struct Case {
        std::string keys;
        std::vector<int> tops;  // at each poll, the first before any key
        long keysRead;
    };
    std::vector<int> down15;
    for (int t = 1; t <= 15; ++t) down15.push_back(t);
    down15.push_back(15);
    down15.push_back(14);
    const std::vector<Case> cases{
        {"Up Esc", {1, 1}, 2},
        {"Down Down Up Esc Down", {1, 2, 3, 2}, 4},
        {repeated("Down", 15) + "Up Enter Up", down15, 17},
        {"Left x F1 Space Tab Shift+Up Enter", {1, 1, 1, 1, 1, 1, 1}, 7},
        {"idle:2 Down Esc", {1, 1, 1, 2}, 2},
        {"Down Ctrl+A Down Esc", {1, 2, 2, 3}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        KeysListRun run(c.keys);
        EXPECT_TRUE(run.run()) << "the list ended by a key";
        EXPECT_EQ(topsOf(run), c.tops);
        EXPECT_EQ(run.e.frontend.keysHanded(), c.keysRead);
    }
}

TEST(KeysList, RunsUntilEscOrEnter) {
    KeysListRun run(repeated("Down", 40) + "Up x");
    EXPECT_FALSE(run.run()) << "no key but Esc and Enter ends it";
    EXPECT_EQ(run.polls.size(), 43u);
    EXPECT_EQ(topOf(run.polls.back()), 14);
}

TEST(KeysList, LastWindowEndsWithTheBottomBorder) {
    KeysListRun run(repeated("Down", 14) + "Esc");
    ASSERT_TRUE(run.run());
    const auto& last = run.polls.back();
    ASSERT_EQ(topOf(last), 15);
    EXPECT_EQ(utf8(last[22]), "└───────────┴───────────────────────────────────────────────────────────────┘");
    EXPECT_EQ(utf8(last[21]), "│ Ctrl-P    │ Paste image from clipboard to current buffer                  │");
    EXPECT_EQ(utf8(run.polls.front()[0]),
              "┌───────────┬───────────────────────────────────────────────────────────────┐");
    EXPECT_EQ(utf8(run.polls.front()[1]),
              "│ Keys list │ Description                                                   │");
    EXPECT_EQ(utf8(run.polls.front()[2]),
              "├───────────┼───────────────────────────────────────────────────────────────┤");
}

// A key that moves nothing still draws the window again; the head above it
// is drawn once.
TEST(KeysList, OtherKeysRedrawTheWindow) {
    KeysListRun run("x Esc");
    run.spoilRow10 = true;
    ASSERT_TRUE(run.run());
    ASSERT_EQ(run.polls.size(), 2u);
    EXPECT_EQ(topOf(run.polls[1]), 1) << "row 10 drawn again: " << run.polls[1][9];
}

// The whole list as `tesro2 /k | cat` prints it, every row and rule.
TEST(KeysList, TheListAsTheReviewedFileHoldsIt) {
    std::vector<std::string> shown;
    for (const std::string& line : keysListLines()) shown.push_back(utf8(line));
    EXPECT_EQ(shown, testing::textLines(testing::expectedText("keys_list.txt")));
}

TEST(KeysList, RowsAndRulesOfTheList) {
    const std::vector<std::string> lines = keysListLines();
    ASSERT_EQ(lines.size(), 3u + kKeysListRows);
    for (const std::string& line : lines) EXPECT_EQ(line.size(), 77u) << utf8(line);
    const std::string separator = lines[2];
    for (int row : {4, 8, 13, 18, 20, 22, 24, 26, 30, 32}) EXPECT_EQ(lines[2 + row], separator) << row;
    EXPECT_EQ(utf8(lines[2 + 6]), "│           │ the image press ↓, →, ↑ or ← key. Press Enter or Esc to leave │");
    EXPECT_EQ(utf8(lines[2 + 1]), "│ 1..3      │ Change buffer. TESRO supports 3 buffers while you're editting.│");
    EXPECT_EQ(utf8(lines[2 + 27]), "│ Ctrl-C    │ Copy image to clipboard. Clipboard is a temporary storage to  │");
}

}  // namespace
}  // namespace tessaro
