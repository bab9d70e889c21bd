/*
 * Compares the panel's screen, step by step, with a reference drawn separately. Each test opens a
 * PromptPanel on a patterned BoxScreen, scripts the answers, and matches the result with an
 * ExpectedScreen built from the hand-worked numbers in kPanels. The picture taken before opening
 * is the standard for what closing must give back.
 */
#include "ui/prompt_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/headless/headless_frontend.h"
#include "device/screen_device.h"
#include "tests/support/box_screen.h"
#include "tests/support/device/recording_frontend.h"
#include "tests/support/scripted_editor.h"
#include "ui/stroke_font.h"

namespace tessaro {
namespace {

using testing::BoxScreen;
using testing::Picture;
using testing::pictureOf;
using testing::RecordingFrontend;
using testing::samePicture;

// The panel of each screen size in pixels, worked out by hand from the
// design-screen rectangle (56, 48)-(260, 88), with the prompt line's y.
struct PanelCase {
    int mode;
    Rect panel;
    int promptY;
    int sx;
};
// Mode 9 scales rows by 1.75: 48 and 88 give 84 and 154, and the prompt, five design rows down,
// lands on 84 + 8.75 = 92.75, so 93. Columns are doubled on the 640-pixel screens, which turns 56
// and 260 into 112 and 520.
const PanelCase kPanels[] = {
    {12, {112, 115, 520, 211}, 127, 2},
    {9, {112, 84, 520, 154}, 93, 2},
    {8, {112, 48, 520, 88}, 53, 2},
    {7, {56, 48, 260, 88}, 53, 1},
    {13, {56, 48, 260, 88}, 53, 1},
};

// The patterned screen of a mode with the panel's frame drawn over it, and
// what a test adds to it.
struct ExpectedScreen {
    // The reference has a frontend and a screen of its own, so drawing on it cannot disturb the
    // screen under test. The steps return the object itself, which lets a test chain them in the
    // order the panel draws.
    explicit ExpectedScreen(const PanelCase& c) : frontend(parseKeyScript("")), b(frontend, c.mode), c_(c) {
        b.screen.fillBox(c.panel.x0, c.panel.y0, c.panel.x1, c.panel.y1, 0);
        b.screen.drawBox(c.panel.x0, c.panel.y0, c.panel.x1, c.panel.y1, 11);
    }
    ExpectedScreen& prompt(const std::string& text, bool shadow = true) {
        drawCentredText(b.screen, c_.panel.x0, c_.panel.x1, c_.promptY, text, {2 * c_.sx, 15, shadow});
        return *this;
    }
    ExpectedScreen& field(int column, const std::string& shown) {
        b.screen.setTextCursor(10, column);
        b.screen.printText(shown, false);
        return *this;
    }
    Picture picture() const { return pictureOf(b.screen); }

    // Must stay declared before b: members are built in declaration order, and b is built on this
    // frontend.
    HeadlessFrontend frontend;
    BoxScreen b;
    PanelCase c_;
};

std::string modeName(int mode) {
    return "mode " + std::to_string(mode);
}

TEST(PromptPanel, HasItsRectangleInEveryScreenSize) {
    for (const PanelCase& c : kPanels) {
        SCOPED_TRACE(modeName(c.mode));
        EXPECT_EQ(PromptPanel::rectangle(*profileFor(c.mode)), c.panel);
    }
}

TEST(PromptPanel, AsksForAValueAndPutsTheScreenBack) {
    for (const PanelCase& c : kPanels) {
        SCOPED_TRACE(modeName(c.mode));
        RecordingFrontend frontend("4 2 Enter");
        BoxScreen b(frontend, c.mode);
        const Picture before = pictureOf(b.screen);
        PromptPanel panel(b.ed.target());
        EXPECT_TRUE(samePicture(pictureOf(b.screen), ExpectedScreen(c).picture())) << "opened";

        panel.prompt("Roll horizontal step : ");
        EXPECT_TRUE(samePicture(pictureOf(b.screen), ExpectedScreen(c).prompt("Roll horizontal step : ").picture()));

        // Column 20 on the 320-pixel screens and 40 on the wider ones, so the field starts inside
        // the panel on each.
        EXPECT_EQ(panel.field(20 * c.sx, 2), "42");
        // After Enter the field stays on the screen, with the caret and a blank behind the two
        // digits.
        EXPECT_TRUE(
            samePicture(pictureOf(b.screen),
                        ExpectedScreen(c).prompt("Roll horizontal step : ").field(20 * c.sx, "42_ ").picture()));

        panel.close();
        EXPECT_FALSE(panel.isOpen());
        EXPECT_TRUE(samePicture(pictureOf(b.screen), before)) << "closed";
    }
}

// Over the black panel a shadow is invisible, so the prompt here is wide
// enough to reach over the pattern beside the panel.
TEST(PromptPanel, DrawsThePromptWithTheTargetsShadow) {
    // At text size 2 a character takes 6 pixels, so these 40 need 240, while mode 7's panel is 205
    // wide. Both ends of the prompt therefore reach the pattern, where a shadow can be seen.
    const std::string prompt = "A PROMPT LINE FAR TOO LONG FOR THE PANEL";
    for (bool shadow : {false, true}) {
        SCOPED_TRACE(shadow ? "shadow on" : "shadow off");
        const PanelCase& c = kPanels[3];
        HeadlessFrontend frontend(parseKeyScript(""));
        BoxScreen b(frontend, c.mode);
        // Set before target() is called, since the panel keeps the target it is given.
        b.ed.state.shadowText = shadow;
        PromptPanel panel(b.ed.target());
        panel.prompt(prompt);
        EXPECT_TRUE(samePicture(pictureOf(b.screen), ExpectedScreen(c).prompt(prompt, shadow).picture()));
    }
}

TEST(PromptPanel, ClearsForTheNextQuestionAndStillPutsTheScreenBack) {
    for (const PanelCase& c : kPanels) {
        SCOPED_TRACE(modeName(c.mode));
        RecordingFrontend frontend("2 0 Enter 1 5 Enter");
        BoxScreen b(frontend, c.mode);
        const Picture before = pictureOf(b.screen);
        PromptPanel panel(b.ed.target());
        panel.prompt("Input new X Grid : [10..80]");
        EXPECT_EQ(panel.field(20 * c.sx, 2), "20");
        // Clearing must leave the panel as it was when opened, with the first prompt and answer
        // gone. It takes no new picture of the screen, so the close below still returns to what
        // was there before the first question.
        panel.clear();
        EXPECT_TRUE(samePicture(pictureOf(b.screen), ExpectedScreen(c).picture())) << "cleared";
        panel.prompt("Input new Y Grid : [10..50]");
        EXPECT_EQ(panel.field(20 * c.sx, 2), "15");
        panel.close();
        EXPECT_TRUE(samePicture(pictureOf(b.screen), before));
    }
}

TEST(PromptPanel, ClosesWhenItGoesOutOfScopeAndOnlyOnce) {
    RecordingFrontend frontend("n a m e Esc");
    BoxScreen b(frontend, 12);
    const Picture before = pictureOf(b.screen);
    {
        PromptPanel panel(b.ed.target());
        panel.prompt("Input file name : ");
        // Esc throws away the four letters typed, so the answer is empty.
        EXPECT_EQ(panel.field(30, 8), "");
    }
    EXPECT_TRUE(samePicture(pictureOf(b.screen), before)) << "left the scope open";

    {
        // The first close restores the screen, then a box is painted where the panel was. Neither
        // the second close nor the destructor may write the old pixels over it; the pixel at
        // 205,155 lies inside the panel's rectangle and would show it.
        PromptPanel panel(b.ed.target());
        panel.close();
        b.screen.fillBox(200, 150, 210, 160, 5);
        panel.close();
    }
    EXPECT_EQ(b.screen.getPixel(205, 155), 5) << "the screen was put back twice";
}

// A field or prompt reaching past the panel saves what it covers there, so
// that closing gives back every pixel.
TEST(PromptPanel, PutsBackWhatAFieldOrPromptDrewOutsideIt) {
    struct Case {
        int mode, column, maxLength;
        std::string keys, prompt;
    };
    // At 6 pixels a character, 60 need 360 on a 320-pixel screen, and twice that on a 640-pixel
    // one. The text runs off both sides, so the saved area has to be clipped.
    const std::string wide(60, 'M');
    // Row 10 has 80 columns in mode 12 and 40 in mode 7. From column 76 five characters fit, and
    // from column 35 six, so the eight letters of "wrapping" go on into the next row.
    const std::vector<Case> cases{
        {12, 1, 8, "\"outside\" Enter", "Input file name : "},    // left of the panel
        {12, 76, 8, "\"wrapping\" Enter", "Input file name : "},  // on into row 11
        {7, 35, 8, "\"wrapping\" Enter", "Input file name : "},
        {13, 1, 3, "a b c Enter", wide},  // a prompt wider than the screen
        {9, 30, 8, "\"ship\" Enter", wide},
        // Long enough that the text reprinted after Backspace runs on to the
        // screen's last text row, where the caret's line end scrolls the
        // whole screen.
        {8, 1, 1200, "\"" + std::string(1200, 'a') + "\" Backspace Enter", "Input file name : "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(modeName(c.mode) + ", column " + std::to_string(c.column) + ", at most " +
                     std::to_string(c.maxLength));
        RecordingFrontend frontend(c.keys);
        BoxScreen b(frontend, c.mode);
        const Picture before = pictureOf(b.screen);
        PromptPanel panel(b.ed.target());
        panel.prompt(c.prompt);
        // A non-empty answer shows that the keys reached the field, so there was something drawn
        // to undo.
        EXPECT_FALSE(panel.field(c.column, c.maxLength).empty());
        panel.close();
        EXPECT_TRUE(samePicture(pictureOf(b.screen), before));
    }
}

TEST(PromptPanel, PutsNothingBackOnAScreenOfAnotherMode) {
    HeadlessFrontend frontend(parseKeyScript(""));
    BoxScreen b(frontend, 12);
    PromptPanel panel(b.ed.target());
    // The mode changes under the open panel. Its saved picture belongs to the 640-pixel screen, so
    // closing must leave the new 320 x 200 screen blank.
    b.screen.setMode(7);
    EXPECT_NO_THROW(panel.close());
    EXPECT_EQ(testing::screenPixels(b.screen), std::vector<uint8_t>(320 * 200, 0));
}

}  // namespace
}  // namespace tessaro
