#include "screens/status_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "context/editor_context.h"
#include "device/keys.h"
#include "tests/support/scripted_editor.h"
#include "ui/editing_view.h"
#include "ui/stroke_font.h"

namespace tessaro {
namespace {

using testing::DrawStep;
using testing::Picture;
using testing::ScriptedEditor;

// The status panel of one screen size, worked out by hand from the design
// screen (halves to even): the panel, the start of the lines, scaleY and
// the text size.
struct StatusGeometry {
    int mode;
    Rect panel;
    int lineStart;
    double scaleY;
    int size;
};

const StatusGeometry kStatus12{12, {160, 96, 480, 384}, 190, 2.4, 5};
const StatusGeometry kStatus9{9, {160, 70, 480, 280}, 190, 1.75, 4};
const StatusGeometry kStatus8{8, {160, 40, 480, 160}, 190, 1.0, 2};
StatusGeometry status320(int mode) {
    return {mode, {80, 40, 240, 160}, 100, 1.0, 2};
}

struct Line {
    int rowOffset;
    std::string text;
};

// The panel with its title and lines over an otherwise blank screen.
Picture expectedStatus(const StatusGeometry& g, const std::vector<Line>& lines) {
    const Rect& p = g.panel;
    const auto row = [&](int k) { return static_cast<int>(std::nearbyint(p.y0 + k * g.scaleY)); };
    std::vector<DrawStep> steps{
        testing::fillStep(p.x0, p.y0, p.x1, p.y1, 5),
        testing::boxStep(p.x0, p.y0, p.x1, p.y1, 13),
        testing::textStep(centredTextStart(p.x0, p.x1, "STATUS", g.size), row(5), "STATUS", g.size, 15)};
    for (const Line& l : lines) steps.push_back(testing::textStep(g.lineStart, row(l.rowOffset), l.text, g.size, 15));
    return testing::expectedPicture(g.mode, steps);
}

// The eight lines; every value but the status word keeps the blank of its
// number, so two blanks stand after each colon.
std::vector<Line> statusLines(const std::string& cols, const std::string& rows, const std::string& status,
                              const std::string& colour, const std::string& buffer, const std::string& x,
                              const std::string& y, const std::string& mode) {
    return {
        {18, "Grid X         :  " + cols},
        {26, "Grid Y         :  " + rows},
        {34, "Status         :  " + status},
        {42, "Current color  :  " + colour},
        {50, "Current buffer :  " + buffer},
        {66, "X Position     :  " + x},
        {74, "Y Position     :  " + y},
        {90, "Screen Mode    :  " + mode},
    };
}

// The screen under, with area taken from over.
Picture overlaid(Picture under, const Picture& over, Rect area) {
    for (int y = area.y0; y <= area.y1; ++y)
        for (int x = area.x0; x <= area.x1; ++x)
            under.pixels[static_cast<size_t>(y) * under.width + x] = static_cast<uint8_t>(over.at(x, y));
    return under;
}

// The values as they stand when the screen opens, over the editing view;
// after the key the editor is drawn afresh with its start values, and the
// grid keeps its size.
TEST(StatusScreen, ShowsTheSettingsAndEndsWithAFullRedraw) {
    ScriptedEditor e("x Left");
    e.ed.state.gridCols = 30;
    e.ed.state.gridRows = 20;
    e.open(12);
    EditorState& st = e.ed.state;
    st.editStatus = EditStatus::Draw;
    st.currentColour = 4;
    st.currentBuffer = 2;
    st.cursorX = 7;
    st.cursorY = 12;
    e.ed.clipboard->holdsImage = true;
    const Picture view = e.picture();
    std::vector<Picture> shots;
    e.frontend.onPoll = [&](const Framebuffer&) { shots.push_back(e.picture()); };
    showStatus(e.ed);
    e.frontend.onPoll = nullptr;

    ASSERT_EQ(shots.size(), 1u);
    const auto lines = statusLines("30", "20", "Draw", "4", "2", "7", "12", "12");
    EXPECT_TRUE(testing::samePicture(shots[0], overlaid(view, expectedStatus(kStatus12, lines), kStatus12.panel)));

    EXPECT_EQ(st.currentBuffer, 1);
    EXPECT_EQ(st.currentColour, 15);
    EXPECT_EQ(st.cursorX, 1);
    EXPECT_EQ(st.cursorY, 1);
    EXPECT_EQ(st.editStatus, EditStatus::Move);
    EXPECT_EQ(st.gridCols, 30);
    EXPECT_EQ(st.gridRows, 20);
    EXPECT_FALSE(e.ed.clipboard->holdsImage);
    EXPECT_EQ(e.screen.pollKey(), extendedKey(kScanLeft)) << "only the one key is taken";
    ScriptedEditor fresh;
    fresh.ed.state.gridCols = 30;
    fresh.ed.state.gridRows = 20;
    fresh.open(12);
    EXPECT_TRUE(testing::samePicture(e.picture(), fresh.picture()));
}

// From the start of the program with a mode number: the panel in that
// screen size, and the mode line showing the number after its remapping
// (1 stays 1 on the 16-colour screen it is given; 3 becomes 7).
TEST(StatusScreen, ScreenModeLineShowsTheRequestedModeInEveryScreenSize) {
    struct Case {
        std::string commandTail, keys;
        StatusGeometry geometry;
        std::string status, mode;
    };
    const std::vector<Case> cases{
        {"1", "", status320(7), "Move", "1"},
        {"3", "", status320(7), "Move", "7"},
        {"13", "Enter", status320(13), "Draw", "13"},
        {"9", "Del", kStatus9, "Delete", "9"},
        {"8", "Enter", kStatus8, "Draw", "8"},
        {"", "Del", kStatus12, "Delete", "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("command tail '" + c.commandTail + "'");
        ScriptedEditor e(c.keys + " F4 x");
        const long f4 = c.keys.empty() ? 0 : 1;
        Picture view, shown;
        e.frontend.onPoll = [&](const Framebuffer&) {
            if (e.frontend.keysHanded() == f4) view = e.picture();
            if (e.frontend.keysHanded() == f4 + 1) shown = e.picture();
        };
        e.run(c.commandTail);
        const StatusGeometry& g = c.geometry;
        ASSERT_EQ(e.ed.profile.screenMode, g.mode);
        const auto lines = statusLines("25", "25", c.status, "15", "1", "1", "1", c.mode);
        EXPECT_TRUE(testing::samePicture(shown, overlaid(view, expectedStatus(g, lines), g.panel)));
    }
}

}  // namespace
}  // namespace tessaro
