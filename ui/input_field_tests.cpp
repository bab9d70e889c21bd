#include "ui/input_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/framebuffer.h"
#include "device/screen_device.h"
#include "tests/support/device/patterned_screen.h"
#include "tests/support/device/recording_frontend.h"
#include "tests/support/scripted_editor.h"

namespace tessaro {
namespace {

using testing::fillPattern;
using testing::Picture;
using testing::pictureOf;
using testing::RecordingFrontend;
using testing::samePicture;

Picture pictureOfFrame(const Framebuffer& fb) {
    Picture p{fb.width(), fb.height(), {}};
    for (int y = 0; y < fb.height(); ++y) p.pixels.insert(p.pixels.end(), fb.row(y), fb.row(y) + fb.width());
    return p;
}

// A patterned screen in a mode, with its keys from a script; the pattern
// shows any pixel the field changes that it should not.
struct FieldScreen {
    FieldScreen(const std::string& script, int mode, int textColour = 15) : frontend(script), screen(frontend) {
        screen.setMode(mode);
        fillPattern(screen);
        screen.setTextColor(textColour);
    }
    RecordingFrontend frontend;
    ScreenDevice screen;
};

// The patterned screen with `shown` printed at (row, column) by the device's
// own text output.
Picture patternWithText(int mode, int textColour, int column, int row, const std::string& shown) {
    FieldScreen f("", mode, textColour);
    f.screen.setTextCursor(row, column);
    f.screen.printText(shown, false);
    return pictureOf(f.screen);
}

TEST(InputField, EachKeyRedrawsTheTextAndCaretAsTyped) {
    // Before each key is read, the screen shows what the keys so far left;
    // Backspace reprints the text and its caret blank clears the old caret.
    const std::vector<std::string> shownAtPoll{"_ ", "5_ ", "50_ ", "5_  ", "55_ "};
    for (int mode : {12, 9, 7}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        FieldScreen f("5 0 Backspace 5 Enter", mode, 14);
        f.frontend.keepPolls = true;
        EXPECT_EQ(inputField(f.screen, 12, 10, 8), "55");
        ASSERT_EQ(f.frontend.polls.size(), shownAtPoll.size());
        for (size_t i = 0; i < shownAtPoll.size(); ++i) {
            SCOPED_TRACE("poll " + std::to_string(i));
            EXPECT_TRUE(
                samePicture(pictureOfFrame(f.frontend.polls[i]), patternWithText(mode, 14, 12, 10, shownAtPoll[i])));
        }
        EXPECT_TRUE(samePicture(pictureOf(f.screen), patternWithText(mode, 14, 12, 10, "55_ ")));
        EXPECT_EQ(f.screen.textColor(), 14);
    }
}

TEST(InputField, GivesTheTextAcceptedAndLeavesItOnTheScreen) {
    struct Case {
        const char* script;
        int maxLength;
        const char* result;
        const char* shown;  // the cells from the field's column at the end
    };
    const Case cases[] = {
        {"5 0 Backspace 5 Enter", 8, "55", "55_ "},
        {"5 0 Backspace Enter", 8, "5", "5_  "},
        {"a b c Enter", 2, "ab", "ab_ "},
        {"1 2 3 Backspace 4 Enter", 2, "14", "14_ "},
        {"\"ship\" Esc", 8, "", "ship_ "},
        {"Enter", 8, "", "_ "},
        {"Esc", 8, "", "_ "},
        {"Backspace Backspace 7 Enter", 8, "7", "7_ "},
        // Blank and punctuation; extended keys, whose scan codes are letters
        // (Up is NUL H, Del NUL S) or punctuation (F1 is NUL ;).
        {"Space . \\ - / * Tab Ctrl+A Up Down Left Right Home End PgUp PgDn Ins Del F1 F2 F10 x Enter", 8, "x", "x_ "},
        {"A : Enter", 8, "A:", "A:_ "},
        {"s h I P 9 Enter", 8, "shIP9", "shIP9_ "},
        {"a 1 : Enter", 0, "", "_ "},
        {"a Esc", 0, "", "_ "},
        {"a 1 Enter", -3, "", "_ "},
        {"idle:3 z idle:2 Enter", 8, "z", "z_ "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.script) + ", at most " + std::to_string(c.maxLength));
        FieldScreen f(std::string(c.script) + " q", 12);
        EXPECT_EQ(inputField(f.screen, 30, 10, c.maxLength), c.result);
        EXPECT_TRUE(samePicture(pictureOf(f.screen), patternWithText(12, 15, 30, 10, c.shown)));
        EXPECT_EQ(f.screen.pollKey(), "q");  // nothing is read past Enter or Esc
    }
}

TEST(InputField, ACharacterPastTheMaximumChangesNothing) {
    FieldScreen f("a b c d Enter", 12);
    f.frontend.keepPolls = true;
    EXPECT_EQ(inputField(f.screen, 30, 10, 2), "ab");
    ASSERT_EQ(f.frontend.polls.size(), 5u);
    const Picture full = pictureOfFrame(f.frontend.polls[2]);
    EXPECT_TRUE(samePicture(pictureOfFrame(f.frontend.polls[3]), full)) << "after c";
    EXPECT_TRUE(samePicture(pictureOfFrame(f.frontend.polls[4]), full)) << "after d";
}

TEST(InputField, AWindowCloseEndsTheFieldLikeEsc) {
    FieldScreen f("a b Esc q", 12);
    f.frontend.closeKeys = {2};
    EXPECT_EQ(inputField(f.screen, 30, 10, 8), "");
    EXPECT_EQ(f.screen.pollKey(), "q");
}

TEST(InputField, ChangesPixelsOnlyWithinItsArea) {
    struct Case {
        int mode, column, row, maxLength;
        Rect area;
    };
    const Case cases[] = {
        {12, 40, 10, 2, {312, 144, 343, 159}},
        {9, 30, 10, 8, {232, 126, 311, 139}},
        {8, 30, 10, 8, {232, 72, 311, 79}},
        {7, 15, 10, 8, {112, 72, 191, 79}},
        {13, 20, 10, 2, {152, 72, 183, 79}},
        {12, 78, 10, 5, {0, 144, 639, 175}},   // wraps onto row 11
        {7, 35, 10, 8, {0, 72, 319, 87}},      // 40 columns
        {12, 100, 10, 0, {0, 144, 639, 175}},  // the column is kept on the screen
        {8, 1, 23, 77, {0, 176, 631, 183}},
        {8, 1, 24, 80, {0, 0, 639, 199}},  // its line end on the last row scrolls
        {12, 1, 10, -4, {0, 144, 15, 159}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", column " + std::to_string(c.column) + ", row " +
                     std::to_string(c.row) + ", at most " + std::to_string(c.maxLength));
        const std::string longest(static_cast<size_t>(std::max(c.maxLength, 0)), 'W');
        FieldScreen f("\"" + longest + "\" Enter", c.mode);
        const Rect area = inputFieldArea(f.screen, c.column, c.row, c.maxLength);
        EXPECT_EQ(area, c.area);
        const Picture before = pictureOf(f.screen);
        EXPECT_EQ(inputField(f.screen, c.column, c.row, c.maxLength), longest);
        const Picture after = pictureOf(f.screen);
        bool changedInside = false;
        for (int y = 0; y < before.height; ++y) {
            for (int x = 0; x < before.width; ++x) {
                if (after.at(x, y) == before.at(x, y)) continue;
                const bool inside = x >= area.x0 && x <= area.x1 && y >= area.y0 && y <= area.y1;
                changedInside = changedInside || inside;
                ASSERT_TRUE(inside) << "pixel (" << x << "," << y << ") changed outside the area";
            }
        }
        EXPECT_TRUE(changedInside);
    }
}

TEST(InputField, HasNoPixelsOnTheTextScreen) {
    FieldScreen f("H i Enter", 0);
    EXPECT_TRUE(inputFieldArea(f.screen, 5, 3, 8).empty());
    EXPECT_EQ(inputField(f.screen, 5, 3, 8), "Hi");
    EXPECT_EQ(f.screen.textScreen().lineUtf8(3), "    Hi_");
}

}  // namespace
}  // namespace tessaro
