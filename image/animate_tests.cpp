#include "image/animate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "context/editor_context.h"
#include "tests/support/scripted_editor.h"
#include "ui/stroke_font.h"

namespace tessaro {
namespace {

using testing::Picture;
using testing::ScriptedEditor;

// The stage and the preview of each screen size in pixels, worked out by
// hand from the design-screen formulas (halves to even): the stage bounds
// L, T, R and B, the preview block's top-left corner (its left column is
// previewCentreX - cols \ 2), the two labels' rows and their size.
struct StageCase {
    int mode;
    int left, top, right, bottom;
    int previewCentreX, previewTop;
    int titleY, hintY, textSize;
};
constexpr StageCase kStage12{12, 120, 96, 520, 384, 100, 108, 108, 396, 5};
constexpr StageCase kStage9{9, 120, 70, 520, 280, 100, 79, 79, 289, 4};
constexpr StageCase kStage8{8, 120, 40, 520, 160, 100, 45, 45, 165, 2};
constexpr StageCase kStage7{7, 60, 40, 260, 160, 50, 45, 45, 165, 2};
constexpr StageCase kStage13{13, 60, 40, 260, 160, 50, 45, 45, 165, 2};

struct Position {
    int x, y;
    bool operator==(const Position&) const = default;
};

// Buffer 1 holds a shape of many colours, so that the block's pixels can be
// told apart; buffer 2 another one.
void fillStore(EditorContext& ed) {
    for (int x = 1; x <= 80; ++x) {
        for (int y = 1; y <= 80; ++y) {
            ed.buffers->cell(1, x, y) = static_cast<int16_t>((x * 5 + y * 3) % 15 + 1);
            ed.buffers->cell(2, x, y) = static_cast<int16_t>((x + y) % 2 * 9);
        }
    }
}

// An editor on a cols x rows grid of the mode, its store filled; the
// screen at every poll is kept, the last one before each key is handed.
struct AnimateRun {
    AnimateRun(const std::string& keys, const StageCase& s, int cols = 25, int rows = 25) : e(keys), stage(s) {
        e.ed.state.gridCols = static_cast<int16_t>(cols);
        e.ed.state.gridRows = static_cast<int16_t>(rows);
        e.open(static_cast<int16_t>(s.mode));
        fillStore(e.ed);
        restartEditing(e.ed);
        start = e.picture();
        e.frontend.onPoll = [this](const Framebuffer&) {
            const auto k = static_cast<size_t>(e.frontend.keysHanded());
            if (beforeKey.size() <= k) beforeKey.resize(k + 1);
            beforeKey[k] = e.picture();
        };
    }
    ScriptedEditor e;
    StageCase stage;
    Picture start;
    std::vector<Picture> beforeKey;  // [k]: the screen when key k (from 0) was awaited last
};

// The screen while the mode runs: the view as it was, the stage with its
// labels over it, black where the block stood before (each XOR put took it
// away), and the block, the preview with a blank margin, at `at` unless it
// is not drawn yet.
Picture expectedStage(const AnimateRun& run, const std::vector<Position>& earlier, Position at, bool drawn = true) {
    const StageCase& s = run.stage;
    const int cols = run.e.ed.state.gridCols, rows = run.e.ed.state.gridRows;
    ScriptedEditor draw;
    draw.screen.setMode(run.e.screen.mode());
    for (int y = 0; y < run.start.height; ++y)
        for (int x = 0; x < run.start.width; ++x) draw.screen.setPixel(x, y, run.start.at(x, y));
    draw.screen.fillBox(s.left, s.top, s.right + 3, s.bottom + 26, 0);
    draw.screen.drawBox(s.left, s.top, s.right + 3, s.bottom + 26, 15);
    drawCentredText(draw.screen, s.left, s.right, s.titleY, "Animate", {s.textSize, 15, true});
    drawCentredText(draw.screen, s.left, s.right, s.hintY, "Use arrow key to move image", {s.textSize, 7, true});
    for (const Position& p : earlier) draw.screen.fillBox(p.x, p.y, p.x + cols, p.y + rows + 1, 0);
    if (!drawn) return draw.picture();
    const int blockLeft = s.previewCentreX - cols / 2;
    // The margin is blank whatever the screen shows beside the preview: a
    // tall preview on a 200-line screen reaches the status panel's frame.
    for (int dy = 0; dy <= rows + 1; ++dy) {
        for (int dx = 0; dx <= cols; ++dx) {
            const bool margin = dx == 0 || dy == 0 || dy == rows + 1;
            draw.screen.setPixel(at.x + dx, at.y + dy, margin ? 0 : run.start.at(blockLeft + dx, s.previewTop + dy));
        }
    }
    return draw.picture();
}

std::string repeated(const std::string& key, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += key + " ";
    return s;
}

// The block after each key of `moves`, from the start, by the bounds of the
// stage: each is tested on the position before the move.
TEST(AnimateImage, ArrowsMoveTheBlockInStepsOfThreeWithinTheStage) {
    struct Case {
        StageCase stage;
        int cols, rows;
        std::string moves;
        std::vector<Position> path;  // every position the block stood on, in order
    };
    const StageCase& s = kStage12;
    const int startX = s.left + 1, startY = s.top + 26;
    const std::vector<Case> cases{
        {s, 25, 25, "", {{startX, startY}}},
        {s, 25, 25, "Right Left", {{startX, startY}, {startX + 3, startY}}},  // x = L + 4 stays
        {s, 25, 25, "Left", {{startX, startY}}},
        {s, 25, 25, "Up Up", {{startX, startY}, {startX, startY - 3}}},  // T + 23 and no further
        {s,
         25,
         25,
         "Down Down Up",
         {{startX, startY}, {startX, startY + 3}, {startX, startY + 6}, {startX, startY + 3}}},
        {s, 25, 25, "b", {{startX, startY}}},  // redrawn in place
        {s, 25, 25, "Right 7 Tab F5", {{startX, startY}, {startX + 3, startY}}},
        {kStage7, 80, 50, "Up Right", {{61, 66}, {61, 63}, {64, 63}}},
        {kStage9, 10, 10, "Down Left", {{121, 96}, {121, 99}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.stage.mode) + ", " + std::to_string(c.cols) + " x " +
                     std::to_string(c.rows) + ": A " + c.moves);
        AnimateRun run("A " + c.moves + " idle:1 Enter", c.stage, c.cols, c.rows);
        run.e.loop();
        const auto enter = parseKeyScript("A " + c.moves).size();
        ASSERT_GT(run.beforeKey.size(), enter);
        std::vector<Position> earlier(c.path.begin(), c.path.end() - 1);
        EXPECT_TRUE(testing::samePicture(run.beforeKey[enter], expectedStage(run, earlier, c.path.back())));
    }
}

// A key already waiting is taken before the block is drawn: the poll that
// takes the first key sees the bare stage.
TEST(AnimateImage, TakesAWaitingKeyBeforeDrawing) {
    AnimateRun run("A Right Right", kStage12);
    run.e.loop();
    EXPECT_TRUE(testing::samePicture(run.beforeKey.at(1), expectedStage(run, {}, {121, 122}, false)));
    EXPECT_TRUE(testing::samePicture(run.beforeKey.at(2), expectedStage(run, {}, {121, 122}, true)));
}

// Held down, an arrow stops at the last position of the form start + 3k
// that keeps the block within the stage.
TEST(AnimateImage, HeldArrowsStopAtTheStageEdges) {
    struct Case {
        StageCase stage;
        int cols, rows;
    };
    const std::vector<Case> cases{
        {kStage12, 25, 25},
        {kStage12, 80, 80},
        {kStage12, 10, 10},
        {kStage9, 80, 80},
        {kStage8, 31, 77},
        {kStage7, 80, 50},
        {kStage13, 17, 44},
    };
    for (const Case& c : cases) {
        const StageCase& s = c.stage;
        SCOPED_TRACE("mode " + std::to_string(s.mode) + ", " + std::to_string(c.cols) + " x " + std::to_string(c.rows));
        // The last x of the form L + 1 + 3k below R - cols + 1, and the same
        // for y from T + 26 below B - rows + 1.
        int lastX = s.left + 1, lastY = s.top + 26;
        while (lastX + 3 < s.right - c.cols + 1) lastX += 3;
        while (lastY + 3 < s.bottom - c.rows + 1) lastY += 3;
        for (const std::string& held : {std::string("Right"), std::string("Down")}) {
            SCOPED_TRACE(held);
            AnimateRun run("A " + repeated(held, 150) + "idle:1 Enter", s, c.cols, c.rows);
            run.e.loop();
            const Picture& last = run.beforeKey.at(151);
            const Position at = held == "Right" ? Position{lastX, s.top + 26} : Position{s.left + 1, lastY};
            // Every earlier position is black now, so the last one alone
            // needs to be named; the block is on the screen there.
            std::vector<Position> earlier;
            for (Position p{s.left + 1, s.top + 26}; !(p == at); held == "Right" ? p.x += 3 : p.y += 3)
                earlier.push_back(p);
            EXPECT_TRUE(testing::samePicture(last, expectedStage(run, earlier, at)));
            EXPECT_LE(at.x + c.cols, s.right);
            EXPECT_LE(at.y + c.rows + 1, s.bottom + 25);
        }
    }
}

// Enter or Esc ends the mode with the whole editor drawn afresh: buffer 1,
// Move, colour 15, the cursor home and the clipboard empty for paste. No
// cell has changed.
TEST(AnimateImage, EndsWithTheFullRedraw) {
    for (const std::string keys :
         {"A Enter", "2 A Esc", "Right Down Enter C Right Enter Ctrl+C Enter Space 3 a Enter"}) {
        SCOPED_TRACE(keys);
        AnimateRun run(keys, kStage12);
        const ShapeBuffers before = *run.e.ed.buffers;
        run.e.loop();
        const EditorContext& ed = run.e.ed;
        EXPECT_EQ(ed.state.currentBuffer, 1);
        EXPECT_EQ(ed.state.editStatus, EditStatus::Move);
        EXPECT_EQ(ed.state.currentColour, 15);
        EXPECT_EQ(ed.state.cursorX, 1);
        EXPECT_EQ(ed.state.cursorY, 1);
        EXPECT_FALSE(ed.clipboard->holdsImage);
        // Draw painted (2, 2), in the colour picked, before the mode began.
        ShapeBuffers expected = before;
        if (keys.starts_with("Right")) expected.cell(1, 2, 2) = ed.buffers->cell(1, 2, 2);
        EXPECT_EQ(ed.buffers->slots, expected.slots);

        ScriptedEditor fresh;
        fresh.open(12);
        *fresh.ed.buffers = *ed.buffers;
        restartEditing(fresh.ed);
        EXPECT_TRUE(testing::samePicture(run.e.picture(), fresh.picture()));
    }
}

// With buffer 2 current, the block is buffer 2's preview.
TEST(AnimateImage, TakesThePreviewOfTheCurrentBuffer) {
    AnimateRun run("2 A idle:1 Esc", kStage12);
    run.e.loop();
    AnimateRun shown("2", kStage12);
    shown.e.loop();
    shown.start = shown.e.picture();
    EXPECT_TRUE(testing::samePicture(run.beforeKey.at(2), expectedStage(shown, {}, {121, 122})));
}

}  // namespace
}  // namespace tessaro
