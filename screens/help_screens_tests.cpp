#include "screens/help_screens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "context/editor_context.h"
#include "device/keys.h"
#include "tests/support/expected_text.h"
#include "tests/support/scripted_editor.h"
#include "ui/editing_view.h"
#include "ui/stroke_font.h"

namespace tessaro {
namespace {

using testing::DrawStep;
using testing::Picture;
using testing::ScriptedEditor;

// The help panel of one screen size, worked out by hand from the design
// screen (halves to even): the panel, the start of the key lines, scaleY
// and the text size.
struct HelpGeometry {
    int mode;
    Rect panel;
    int lineStart;
    double scaleY;
    int size;
};

const std::vector<HelpGeometry> kSizes{
    {12, {80, 24, 560, 456}, 110, 2.4, 5},
    {9, {80, 18, 560, 332}, 110, 1.75, 4},
    {8, {80, 10, 560, 190}, 110, 1.0, 2},
    {7, {40, 10, 280, 190}, 60, 1.0, 2},
};

struct Line {
    int rowOffset;
    std::string text;
};

// A help page as the user reads it, from its reviewed file: one line of the
// panel a row, "ROW TEXT" with the row offset on the design panel first,
// the title and the footer included.
std::vector<Line> pageLines(int page) {
    std::vector<Line> lines;
    for (const std::string& row :
         testing::textLines(testing::expectedText("help_page" + std::to_string(page) + ".txt"))) {
        const std::size_t space = row.find(' ');
        lines.push_back({std::stoi(row.substr(0, space)), row.substr(space + 1)});
    }
    return lines;
}

// The title (row offset 5) and the footer's two lines stand centred on the
// panel; the key lines start at the panel's left margin.
bool isCentred(int rowOffset) {
    return rowOffset == 5 || rowOffset >= 158;
}

// The row of a row offset: the panel's top plus the offset times scaleY,
// halves to even (in the 640 x 350 mode offset 18 lies at 49.5 and gives
// 50, offset 38 at 84.5 and gives 84).
int rowOf(const HelpGeometry& g, int rowOffset) {
    return static_cast<int>(std::nearbyint(g.panel.y0 + rowOffset * g.scaleY));
}

// One page with its footer over an otherwise blank screen.
Picture expectedPage(const HelpGeometry& g, int page) {
    const Rect& p = g.panel;
    std::vector<DrawStep> steps{testing::fillStep(p.x0, p.y0, p.x1, p.y1, 5),
                                testing::boxStep(p.x0, p.y0, p.x1, p.y1, 13)};
    const auto centred = [&](int rowOffset, const std::string& text) {
        steps.push_back(
            testing::textStep(centredTextStart(p.x0, p.x1, text, g.size), rowOf(g, rowOffset), text, g.size, 15));
    };
    for (const Line& l : pageLines(page)) {
        if (isCentred(l.rowOffset)) centred(l.rowOffset, l.text);
        else steps.push_back(testing::textStep(g.lineStart, rowOf(g, l.rowOffset), l.text, g.size, 15));
    }
    return testing::expectedPicture(g.mode, steps);
}

// The screen under, with area taken from over.
Picture overlaid(Picture under, const Picture& over, Rect area) {
    for (int y = area.y0; y <= area.y1; ++y)
        for (int x = area.x0; x <= area.x1; ++x)
            under.pixels[static_cast<size_t>(y) * under.width + x] = static_cast<uint8_t>(over.at(x, y));
    return under;
}

// Every page the keys ask for, at every poll, in every screen size: the
// panel with its page and the footer that asks for the other page, and the
// editing view untouched around it. The key of the page already shown draws
// that page again.
TEST(HelpScreens, PagesAndFootersAtTheirPlacesInEveryScreenSize) {
    for (const HelpGeometry& g : kSizes) {
        SCOPED_TRACE("mode " + std::to_string(g.mode));
        ScriptedEditor e("1 2 2 1 x");
        e.open(static_cast<int16_t>(g.mode));
        const Picture view = e.picture();
        std::vector<Picture> shots;
        e.frontend.onPoll = [&](const Framebuffer&) { shots.push_back(e.picture()); };
        showHelp(e.ed);
        e.frontend.onPoll = nullptr;

        const Picture page1 = overlaid(view, expectedPage(g, 1), g.panel);
        const Picture page2 = overlaid(view, expectedPage(g, 2), g.panel);
        ASSERT_EQ(shots.size(), 5u) << "one poll for each key";
        const std::vector<const Picture*> expected{&page1, &page1, &page2, &page2, &page1};
        for (size_t i = 0; i < shots.size(); ++i)
            EXPECT_TRUE(testing::samePicture(shots[i], *expected[i])) << "poll " << i;
    }
}

// The page drawn alone wipes what stood in the panel before, the other
// page's lines included, and draws no footer.
TEST(HelpScreens, DrawHelpPageWipesThePanel) {
    const HelpGeometry& g = kSizes[0];
    ScriptedEditor e;
    e.open(12);
    const Picture view = e.picture();
    drawHelpPage(e.ed, 2);
    e.screen.fillBox(200, 100, 400, 440, 9);
    drawHelpPage(e.ed, 1);
    const std::vector<Line> lines = pageLines(1);
    ASSERT_EQ(lines.front().rowOffset, 5) << "the title first";
    std::vector<DrawStep> steps{testing::fillStep(80, 24, 560, 456, 5),
                                testing::boxStep(80, 24, 560, 456, 13),
                                testing::textStep(242, 36, lines.front().text, 5, 15)};
    for (const Line& l : lines)
        if (!isCentred(l.rowOffset)) steps.push_back(testing::textStep(110, rowOf(g, l.rowOffset), l.text, 5, 15));
    EXPECT_TRUE(testing::samePicture(e.picture(), overlaid(view, testing::expectedPicture(12, steps), g.panel)));
}

// A key other than 1 and 2 ends the help: the editor is drawn afresh with
// its start values, the cells stay, and only that one key is taken.
TEST(HelpScreens, AnyOtherKeyEndsWithAFullRedrawAndIsTakenAlone) {
    for (const std::string end : {"Esc", "Right", "F1", "3", "Enter", "0"}) {
        SCOPED_TRACE(end);
        ScriptedEditor e("2 " + end + " Left");
        e.open(12);
        e.ed.buffers->cell(1, 4, 4) = 9;
        e.ed.buffers->cell(3, 2, 2) = 12;
        EditorState& st = e.ed.state;
        st.currentBuffer = 3;
        st.currentColour = 4;
        st.cursorX = 5;
        st.cursorY = 6;
        st.editStatus = EditStatus::Draw;
        e.ed.clipboard->holdsImage = true;
        showHelp(e.ed);

        EXPECT_EQ(st.currentBuffer, 1);
        EXPECT_EQ(st.currentColour, 15);
        EXPECT_EQ(st.cursorX, 1);
        EXPECT_EQ(st.cursorY, 1);
        EXPECT_EQ(st.editStatus, EditStatus::Move);
        EXPECT_FALSE(e.ed.clipboard->holdsImage);
        EXPECT_EQ(e.screen.pollKey(), extendedKey(kScanLeft)) << "the key after the one that ended the help";

        ScriptedEditor fresh;
        fresh.open(12);
        *fresh.ed.buffers = *e.ed.buffers;
        redrawAll(fresh.ed);
        EXPECT_TRUE(testing::samePicture(e.picture(), fresh.picture()));
    }
}

}  // namespace
}  // namespace tessaro
