// The play command: the painted buffers in turn in the preview and on the
// stage at the rate chosen, the rate keys, the arrows, the end on Enter or
// Esc with the screen and everything of the editor as before.

#include "image/play_frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "context/editor_context.h"
#include "context/view_geometry.h"
#include "tests/support/scripted_editor.h"
#include "ui/editing_view.h"

namespace tessaro {
namespace {

using testing::Picture;
using testing::ScriptedEditor;

// Mode 12, grid 25 x 25: the preview shows cell (x, y) at (88 + x, 108 + y);
// the stage's block starts at (121, 122), its cell (x, y) at (121 + x, 122 + y).
Picture pictureAt(const Framebuffer& fb) {
    Picture p{fb.width(), fb.height(), {}};
    for (int y = 0; y < fb.height(); ++y) p.pixels.insert(p.pixels.end(), fb.row(y), fb.row(y) + fb.width());
    return p;
}

constexpr int kPreviewX = 88, kPreviewY = 108, kStageX = 121, kStageY = 122;

// An editor in mode 12 with buffers 1 and 3 painted (cell (2, 2) in colour 4
// and 2, buffer 3 also (5, 5) in 9) and buffer 2 empty, editing buffer 2
// with the cursor, colour, status and clipboard away from their start values.
struct PlayEditor {
    explicit PlayEditor(const std::string& keys) : e(keys) {
        e.open(12);
        e.ed.buffers->cell(1, 2, 2) = 4;
        e.ed.buffers->cell(3, 2, 2) = 2;
        e.ed.buffers->cell(3, 5, 5) = 9;
        e.ed.buffers->cell(2, 30, 30) = 5;  // outside the grid: buffer 2 counts as empty
        e.ed.state.currentBuffer = 2;
        e.ed.state.cursorX = 7;
        e.ed.state.cursorY = 3;
        e.ed.state.currentColour = 12;
        e.ed.state.editStatus = EditStatus::Move;
        e.ed.clipboard->holdsImage = true;
        e.ed.clipboard->cells[4][4] = 6;
        drawEditingView(e.ed);
        e.frontend.keepPolls = true;
    }
    // The colour of cell (2, 2) in the preview and on the stage at each poll.
    std::vector<std::pair<int, int>> shown() const {
        std::vector<std::pair<int, int>> seen;
        for (const Framebuffer& fb : e.frontend.polls)
            seen.emplace_back(fb.at(kPreviewX + 2, kPreviewY + 2), fb.at(kStageX + 2, kStageY + 2));
        return seen;
    }
    ScriptedEditor e;
};

// At 6 frames a second a frame stays for 1/6 second of the clock: 0.1 and
// 0.07 seconds later buffer 3 follows buffer 1, 0.17 seconds later buffer 1
// comes back (buffer 2, empty, is no frame).
TEST(PlayFrames, ShowsThePaintedBuffersInTurnAtTheRate) {
    PlayEditor p("P idle:1 wait:0.1 idle:1 wait:0.07 idle:1 wait:0.17 idle:1 Enter");
    p.e.loop();
    const auto seen = p.shown();
    ASSERT_GE(seen.size(), 6u);
    EXPECT_EQ(seen[0].first, 0) << "buffer 2 in the preview before P";
    const std::vector<int> frames{seen[1].first, seen[2].first, seen[3].first, seen[4].first, seen[5].first};
    EXPECT_EQ(frames, (std::vector<int>{4, 4, 4, 2, 4}));
    for (size_t i = 1; i <= 5; ++i) EXPECT_EQ(seen[i].second, seen[i].first) << "the stage shows the same frame";
}

// However wide the grid, the stage keeps clear of the preview frame, where
// the frames play as well: the frame's right edge and the stage's title are
// all there while they play.
TEST(PlayFrames, TheStageKeepsClearOfTheWidestPreview) {
    for (const int mode : {7, 8, 9, 12, 13}) {
        SCOPED_TRACE(mode);
        ScriptedEditor e("P idle:1 Esc");
        e.ed.state.gridCols = 80;
        e.ed.state.gridRows = mode == 7 || mode == 13 ? 50 : 80;
        e.open(static_cast<int16_t>(mode));
        e.ed.buffers->cell(1, 40, 20) = 3;
        restartEditing(e.ed);
        e.frontend.keepPolls = true;
        e.loop();
        ASSERT_GE(e.frontend.polls.size(), 2u);
        const Framebuffer& playing = e.frontend.polls[e.frontend.polls.size() - 2];
        const RealRect frame = previewFrame(e.ed);
        const int right = nearest(frame.x2), middle = nearest((frame.y1 + frame.y2) / 2);
        EXPECT_EQ(playing.at(right, middle), 14) << "the preview frame's right edge";
        EXPECT_EQ(playing.at(right + 1, middle), 0) << "a gap before the stage";
    }
}

TEST(PlayFrames, TheTitleSaysOneFrameInTheSingular) {
    EXPECT_EQ(playTitle(1), "Play : 1 frame a second");
    EXPECT_EQ(playTitle(6), "Play : 6 frames a second");
    EXPECT_EQ(playTitle(30), "Play : 30 frames a second");
}

// PgUp and + play faster, PgDn and - slower, from 1 to 30 frames a second.
TEST(PlayFrames, RateKeysChangeHowLongAFrameStays) {
    struct Case {
        const char* keys;
        double wait;
        bool changes;
    };
    const std::vector<Case> cases{
        {"", 0.16, false},
        {"PgUp", 0.13, true},
        {"+", 0.13, true},
        {"PgUp", 0.12, false},
        {"PgDn", 0.19, false},
        {"-", 0.21, true},
        {"PgDn PgDn PgDn PgDn PgDn PgDn PgDn", 0.99, false},
        {"- - - - - - - - PgDn", 1.0, true},
        {"PgUp PgUp PgUp PgUp PgUp PgUp PgUp PgUp PgUp PgUp", 0.034, true},
        {"+ + + + + + + + + + PgDn", 0.039, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + ", " + std::to_string(c.wait) + " s");
        PlayEditor p("P " + std::string(c.keys) + " idle:1 wait:" + std::to_string(c.wait) + " idle:1 Esc");
        p.e.loop();
        const auto seen = p.shown();
        ASSERT_GE(seen.size(), 3u);
        const size_t last = seen.size() - 2;  // the poll that takes Esc
        EXPECT_EQ(seen[last].first, c.changes ? 2 : 4);
    }
}

// Whatever is pressed while the frames play, the end leaves the screen as it
// was before P and the editor where it was: buffers, clipboard, undo steps,
// grid, cursor, colour, status and buffer.
TEST(PlayFrames, EndsWithTheScreenAndTheEditorAsBefore) {
    for (const char* end : {"Enter", "Esc"}) {
        SCOPED_TRACE(end);
        PlayEditor p(std::string("Enter Right Enter P Right Right Down idle:1 wait:0.5 idle:1 PgUp + - PgDn Left Up x "
                                 "Space F1 ") +
                     end);
        const ShapeBuffers buffersBefore = *p.e.ed.buffers;
        p.e.loop();
        const auto& polls = p.e.frontend.polls;
        // Poll 3 takes P; the last poll follows the end.
        ASSERT_GE(polls.size(), 5u);
        EXPECT_TRUE(testing::samePicture(pictureAt(polls.back()), pictureAt(polls[3])));
        const EditorContext& ed = p.e.ed;
        EXPECT_EQ(ed.state.currentBuffer, 2);
        EXPECT_EQ(ed.state.cursorX, 8);
        EXPECT_EQ(ed.state.cursorY, 3);
        EXPECT_EQ(ed.state.currentColour, 12);
        EXPECT_EQ(ed.state.editStatus, EditStatus::Move);
        EXPECT_EQ(ed.state.gridCols, 25);
        EXPECT_EQ(ed.state.gridRows, 25);
        EXPECT_TRUE(ed.clipboard->holdsImage);
        EXPECT_EQ(ed.clipboard->cells[4][4], 6);
        EXPECT_EQ(ed.histories.of(2).undoSteps(), 1u) << "the stroke painted before P";
        // The stroke painted (7, 3) and (8, 3) before P, and nothing else changed.
        ShapeBuffers expected = buffersBefore;
        expected.cell(2, 7, 3) = expected.cell(2, 8, 3) = 12;
        EXPECT_TRUE(ed.buffers->slots == expected.slots);
    }
}

// The arrows move the frame on the stage by 3 pixels, as in the animate
// mode, and it goes on changing there.
TEST(PlayFrames, ArrowsMoveTheFrameOnTheStage) {
    PlayEditor p("P Right Down idle:1 wait:0.2 idle:1 Enter");
    p.e.loop();
    const auto& polls = p.e.frontend.polls;
    ASSERT_GE(polls.size(), 5u);
    const Framebuffer& moved = polls[3];
    EXPECT_EQ(moved.at(kStageX + 3 + 2, kStageY + 3 + 2), 4);
    EXPECT_EQ(moved.at(kStageX + 2, kStageY + 2), 0) << "the old place is black";
    const Framebuffer& next = polls[5];
    EXPECT_EQ(next.at(kStageX + 3 + 2, kStageY + 3 + 2), 2);
    EXPECT_EQ(next.at(kStageX + 3 + 5, kStageY + 3 + 5), 9);
}

TEST(PlayFrames, EmptyBuffersGiveAMessageAndNothingPlays) {
    ScriptedEditor e("P Space");
    e.open(12);
    e.frontend.keepPolls = true;
    e.loop();
    const auto& polls = e.frontend.polls;
    ASSERT_GE(polls.size(), 3u);
    EXPECT_EQ(polls[1].at(115, 220), 4) << "the error form of the message box";
    EXPECT_TRUE(testing::samePicture(pictureAt(polls[2]), pictureAt(polls[0])));
}

}  // namespace
}  // namespace tessaro
