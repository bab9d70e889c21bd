// The run command R: the name asked for, NAME.BAS from the shapes folder run
// on the editor's screen, the end line and its key, and editing going on
// with every record of the editor as it was and the editing view drawn
// again; the files it refuses, each with its message and nothing changed.

#include "editor/run_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "context/editor_context.h"
#include "tests/support/device/file_fixtures.h"
#include "tests/support/error_box_picture.h"
#include "tests/support/scripted_editor.h"
#include "ui/editing_view.h"

namespace tessaro {
namespace {

using testing::Picture;
using testing::pictureOf;
using testing::ScriptedEditor;
using testing::TempDir;

// Everything of the editor a command may change, but the run must not.
auto recordsOf(const EditorContext& ed) {
    const ScreenProfile& p = ed.profile;
    const EditorLayout& l = ed.layout;
    const EditorState& s = ed.state;
    std::vector<std::size_t> steps;
    for (int b = 1; b <= 3; ++b) {
        steps.push_back(ed.histories.of(b).undoSteps());
        steps.push_back(ed.histories.of(b).redoSteps());
    }
    return std::make_tuple(
        std::make_tuple(
            p.requestedMode, p.screenMode, p.screenWidth, p.screenHeight, p.colourCount, p.scaleX, p.scaleY),
        std::make_tuple(l.gridLeft, l.gridTop, l.gridRight, l.gridBottom, l.cellWidth, l.cellHeight, l.previewCentreX),
        std::make_tuple(s.gridCols,
                        s.gridRows,
                        s.cursorX,
                        s.cursorY,
                        s.currentBuffer,
                        s.currentColour,
                        s.editStatus,
                        s.rollHorizontal,
                        s.quitRequested,
                        s.startSeconds,
                        s.shadowText),
        ed.buffers->slots,
        ed.clipboard->cells,
        ed.clipboard->holdsImage,
        steps,
        ed.imageCounter,
        ed.savesAndLoads,
        ed.programForm,
        ed.namedFolder);
}

// An editor of the mode with its shapes folder in dir and its work away from
// every start value: three buffers painted, buffer 2 edited with a stroke
// and an undone step in its history, the cursor, colour and status moved, a
// clipboard held and an odd grid.
struct WorkingEditor {
    WorkingEditor(const std::string& keys, const TempDir& dir, int16_t mode = 12) : e(keys) {
        e.ed.keepFilesIn(dir.path());
        e.ed.state.gridCols = 31;
        e.ed.state.gridRows = 17;
        e.open(mode);
        e.ed.buffers->cell(1, 2, 2) = 4;
        e.ed.buffers->cell(3, 5, 5) = 9;
        e.ed.state.currentBuffer = 2;
        e.ed.changeCells([](CellGrid& g, CellArea) { g[3][4] = 10; });
        e.ed.changeCells([](CellGrid& g, CellArea) { g[6][6] = 11; });
        e.ed.histories.of(2).undo(e.ed.currentGrid());
        e.ed.state.cursorX = 7;
        e.ed.state.cursorY = 3;
        e.ed.state.currentColour = 12;
        e.ed.state.editStatus = EditStatus::Delete;
        e.ed.clipboard->holdsImage = true;
        e.ed.clipboard->cells[4][4] = 6;
        e.ed.imageCounter = 3;
        e.ed.savesAndLoads = 2;
        redrawEditingScreen(e.ed);
        e.frontend.keepPolls = true;
    }
    ScriptedEditor e;
};

Picture pictureAt(const Framebuffer& fb) {
    Picture p{fb.width(), fb.height(), {}};
    for (int y = 0; y < fb.height(); ++y) p.pixels.insert(p.pixels.end(), fb.row(y), fb.row(y) + fb.width());
    return p;
}

// The last text row of a screen of the mode with the line printed there
// in colour 15 on colour 0, as BASIC prints it: the end line's reference.
Picture endLineRow(int mode, const std::string& line, const Picture& under) {
    ScriptedEditor reference;
    reference.screen.setMode(mode);
    for (int y = 0; y < under.height; ++y)
        for (int x = 0; x < under.width; ++x) reference.screen.setPixelAt(x, y, under.at(x, y));
    reference.screen.setTextCursor(reference.screen.textRows(), 1);
    reference.screen.setTextColor(15);
    reference.screen.printText(line, false);
    return reference.picture();
}

constexpr const char* kDrawing =
    "10 SCREEN 12\r\n"
    "20 LINE (100, 50)-(300, 200), 4, BF\r\n"
    "30 PRINT \"hello\"\r\n"
    "40 READ A\r\n";

// The program draws on the editor's screen, ends with its error in the last
// line, and a key brings back the editing view, pixel for pixel as it was
// and as a fresh redraw of the same records draws it, every record as it was.
TEST(RunCommand, RunsTheProgramThenEditingGoesOnAsItWas) {
    TempDir dir;
    testing::put(dir.path(), "draw.bas", kDrawing);
    WorkingEditor w("R Enter \"draw\" Enter idle:3 Space", dir);
    const auto before = recordsOf(w.e.ed);
    const Picture editing = w.e.picture();
    w.e.loop();
    const auto& polls = w.e.frontend.polls;
    ASSERT_GE(polls.size(), 3u);
    // The poll that took the key after the end line, and the one after the redraw.
    const Picture ended = pictureAt(polls[polls.size() - 2]);
    EXPECT_EQ(ended.at(200, 100), 4) << "the program's box";
    const int bottom = ended.height - 16;
    EXPECT_TRUE(testing::sameIn(
        ended, endLineRow(12, "Out of DATA in 40", ended), Rect{0, bottom, ended.width - 1, ended.height - 1}));
    EXPECT_TRUE(before == recordsOf(w.e.ed));
    EXPECT_TRUE(testing::samePicture(pictureAt(polls.back()), editing));
    ScriptedEditor fresh;
    fresh.ed.state = w.e.ed.state;
    *fresh.ed.buffers = *w.e.ed.buffers;
    fresh.ed.profile = w.e.ed.profile;
    redrawEditingScreen(fresh.ed);
    EXPECT_TRUE(testing::samePicture(pictureAt(polls.back()), fresh.picture()));
    EXPECT_EQ(w.e.screen.textColor(), 15);
}

// The text screen of a run as the window and the page show it: its rows
// printed, in the device's font, and the end line in the last row.
Picture shownTextScreen(const std::vector<std::string>& rows, const std::string& endLine) {
    ScriptedEditor reference;
    reference.screen.showTextScreen(true);
    reference.screen.setMode(0);
    for (const std::string& row : rows) reference.screen.printText(row);
    reference.screen.setTextCursor(25, 1);
    reference.screen.setTextColor(15);
    reference.screen.printText(endLine, false);
    return pictureAt(reference.screen.shownPicture());
}

// A program that sets no screen runs on the text screen, as BASIC starts,
// and the window shows that screen while it runs; the end line comes at its
// bottom, and editing comes back in its mode. One that sets another mode
// hands the editor back its own.
TEST(RunCommand, EditingComesBackInItsModeWhateverScreenTheProgramLeft) {
    for (const int16_t mode : std::vector<int16_t>{1, 7, 8, 9, 12, 13}) {
        for (const char* program : {"10 PRINT \"hi\"\n", "10 SCREEN 9\n20 LINE (1, 1)-(20, 20), 2, BF\n"}) {
            SCOPED_TRACE(std::to_string(mode) + ": " + program);
            TempDir dir;
            testing::put(dir.path(), "PROG.BAS", program);
            WorkingEditor w("R Enter \"PROG\" Enter idle:3 Space", dir, mode);
            const Picture editing = w.e.picture();
            w.e.loop();
            const auto& polls = w.e.frontend.polls;
            ASSERT_GE(polls.size(), 3u);
            const Picture ended = pictureAt(polls[polls.size() - 2]);
            if (std::string(program).find("SCREEN") == std::string::npos) {
                EXPECT_TRUE(testing::samePicture(ended, shownTextScreen({"hi"}, "Ok")));
            } else {
                EXPECT_EQ(ended.width, 640);
                EXPECT_EQ(ended.at(10, 10), 2);
                const Rect bottom{0, ended.height - 14, ended.width - 1, ended.height - 1};
                EXPECT_TRUE(testing::sameIn(ended, endLineRow(9, "Ok", ended), bottom));
            }
            EXPECT_TRUE(testing::samePicture(pictureAt(polls.back()), editing));
            EXPECT_EQ(w.e.ed.profile.requestedMode, mode);
        }
    }
}

// A program on the text screen takes its keys as in any mode: INKEY$ reads
// them and Esc stops it, its printed lines shown above the end line. After
// it the editor's exit is the terminal's text screen again, with no picture
// for the window to show.
TEST(RunCommand, ATextScreenProgramTakesKeysAndTheExitStaysTheTerminals) {
    TempDir dir;
    testing::put(dir.path(), "KEYS.BAS", "10 K$ = INKEY$: IF K$ = \"\" THEN 10\n20 PRINT \"got \"; K$\n30 GOTO 30\n");
    WorkingEditor w("R Enter \"KEYS\" Enter idle:50 q idle:50 Esc idle:3 Space Esc Enter", dir);
    const Picture editing = w.e.picture();
    EXPECT_TRUE(w.e.loop()) << "the editor did not end through its exit screen";
    const auto& polls = w.e.frontend.polls;
    const auto stopped = std::find_if(polls.begin(), polls.end(), [](const Framebuffer& fb) {
        return testing::samePicture(pictureAt(fb), shownTextScreen({"got q"}, "Break in 30"));
    });
    EXPECT_NE(stopped, polls.end()) << "no poll showed the printed line and the end line";
    EXPECT_TRUE(std::any_of(stopped, polls.end(), [&](const Framebuffer& fb) {
        return testing::samePicture(pictureAt(fb), editing);
    })) << "the editing view did not come back";
    EXPECT_EQ(w.e.screen.mode(), 0);
    EXPECT_FALSE(w.e.screen.textScreenShown());
    EXPECT_EQ(w.e.screen.shownPicture().width(), 0);
}

// Esc stops a program that never ends: the end line says where, and editing
// goes on as before.
TEST(RunCommand, EscStopsAnEndlessProgram) {
    TempDir dir;
    testing::put(dir.path(), "LOOP.BAS", "10 X = X + 1\n20 GOTO 10\n");
    WorkingEditor w("R Enter \"LOOP\" Enter idle:2000 Esc idle:3 Space", dir);
    const auto before = recordsOf(w.e.ed);
    const Picture editing = w.e.picture();
    w.e.loop();
    const auto& polls = w.e.frontend.polls;
    ASSERT_GE(polls.size(), 3u);
    const Picture ended = pictureAt(polls[polls.size() - 2]);
    bool said = false;
    for (const char* line : {"Break in 10", "Break in 20"})
        said = said || testing::samePicture(ended, shownTextScreen({}, line));
    EXPECT_TRUE(said) << "no Break line at the bottom";
    EXPECT_TRUE(before == recordsOf(w.e.ed));
    EXPECT_TRUE(testing::samePicture(pictureAt(polls.back()), editing));
}

// Esc at the question, or no name, runs nothing and changes nothing.
TEST(RunCommand, NoAnswerRunsNothing) {
    for (const char* keys : {"R Esc", "R Enter Enter", "R Enter Esc"}) {
        SCOPED_TRACE(keys);
        TempDir dir;
        testing::put(dir.path(), "LOOP.BAS", "10 GOTO 10\n");
        WorkingEditor w(keys, dir);
        const auto before = recordsOf(w.e.ed);
        const Picture editing = w.e.picture();
        w.e.loop();
        EXPECT_TRUE(before == recordsOf(w.e.ed));
        EXPECT_TRUE(testing::samePicture(w.e.picture(), editing));
    }
}

// A file that cannot be run is refused in the error box, and editing goes
// on as it was.
TEST(RunCommand, RefusesWhatIsNoProgramToRun) {
    struct Case {
        const char* why;
        testing::Listing files;
        std::string message;
    };
    const std::vector<Case> cases{
        {"missing", {{"OTHER.BAS", "10 END\n"}}, "File PROG.BAS is missing !"},
        {"control bytes", {{"PROG.BAS", std::string("10 PRINT \"a\x01\"\n")}}, "File PROG.BAS is not text !"},
        {"tokenised", {{"prog.bas", std::string("\xFF\x01\x02", 3)}}, "File PROG.BAS is not text !"},
        {"over 4 MB", {{"PROG.BAS", std::string(4 * 1024 * 1024 + 1, ' ')}}, "File PROG.BAS is too large !"},
        {"a folder", {{"PROG.BAS", "<dir>"}}, "Unhandleable error.  Error Number :  75"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        testing::make(dir.path(), c.files);
        WorkingEditor w("R Enter \"prog\" Enter idle:1 Space", dir);
        const auto before = recordsOf(w.e.ed);
        const Picture editing = w.e.picture();
        w.e.loop();
        const auto& polls = w.e.frontend.polls;
        ASSERT_GE(polls.size(), 2u);
        EXPECT_TRUE(testing::sameIn(
            pictureAt(polls[polls.size() - 2]), testing::errorBox(c.message), testing::kModeTwelveMessageBox));
        EXPECT_TRUE(before == recordsOf(w.e.ed));
        EXPECT_TRUE(testing::samePicture(w.e.picture(), editing));
    }
}

}  // namespace
}  // namespace tessaro
