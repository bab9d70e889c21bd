#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "device/headless/key_script.h"
#include "model/cell_geometry.h"
#include "tests/soak/pointer_watch.h"
#include "tests/soak/script_generator.h"
#include "tests/soak/soak_run.h"
#include "tests/support/device/file_fixtures.h"
#include "tests/support/scripted_editor.h"

namespace tessaro::soak {
namespace {

using tessaro::testing::ScriptedEditor;
using tessaro::testing::TempDir;

// The middle pixel of a cell of the grid as a mode's editing view lays it out.
struct CellPixel {
    int x, y;
};
CellPixel pixelOf(const EditorLayout& l, int x, int y) {
    const CellRect r = cellRect(l, x, y);
    return {r.x1 + l.cellWidth / 2, r.y1 + l.cellHeight / 2};
}

std::string step(const char* action, CellPixel p) {
    return std::string(action) + ":" + std::to_string(p.x) + "," + std::to_string(p.y) + " ";
}

// The pointer steps of a script, with which buttons are held as they come.
struct PointerSteps {
    std::vector<PointerEvent> events;
    long unmatchedReleases = 0, movesWithNothingHeld = 0, keysWhileHeld = 0;
    bool heldAtTheEnd = false;
};
PointerSteps pointerSteps(const std::string& text) {
    const KeyScript script = parseKeyScript(text);
    PointerSteps s;
    bool held[2] = {false, false};
    for (std::size_t i = 0; i < script.size(); ++i) {
        const ScriptStep st = script[i];
        if (std::holds_alternative<ScriptKey>(st) && (held[0] || held[1])) ++s.keysWhileHeld;
        const auto* p = std::get_if<ScriptPointer>(&st);
        if (!p) continue;
        const PointerEvent& e = p->event;
        s.events.push_back(e);
        bool& b = held[e.button == PointerButton::Left ? 0 : 1];
        if (e.action == PointerAction::Press) b = true;
        if (e.action == PointerAction::Release) {
            if (!b) ++s.unmatchedReleases;
            b = false;
        }
        if (e.action == PointerAction::Move && !held[0] && !held[1]) ++s.movesWithNothingHeld;
    }
    s.heldAtTheEnd = held[0] || held[1];
    return s;
}

// The pointer steps are aimed at the mode's screen: on the grid's room, all
// over the screen and past each of its edges, as far as a script can say;
// both buttons, moves with nothing held, releases with nothing pressed and
// presses held while keys go on, each released by the end.
TEST(SoakPointer, StepsCoverTheScreenAndBeyond) {
    for (const PointerScreen screen : {PointerScreen{640, 480}, PointerScreen{320, 200}}) {
        GeneratorOptions o;
        o.screen = screen;
        const PointerSteps s = pointerSteps(generateScript(3, 60000, o).text);
        bool left = false, right = false, top = false, bottom = false, far = false, rightButton = false, inside = false;
        for (const PointerEvent& e : s.events) {
            left |= e.x < 0;
            right |= e.x >= screen.width;
            top |= e.y < 0;
            bottom |= e.y >= screen.height;
            far |= e.x == kMostPointerCoordinate || e.y == -kMostPointerCoordinate;
            rightButton |= e.button == PointerButton::Right && e.action == PointerAction::Press;
            inside |= e.x >= 0 && e.x < screen.width && e.y >= 0 && e.y < screen.height;
            ASSERT_LE(std::abs(e.x), kMostPointerCoordinate);
            ASSERT_LE(std::abs(e.y), kMostPointerCoordinate);
        }
        const std::string size = std::to_string(screen.width) + " x " + std::to_string(screen.height);
        EXPECT_TRUE(left && right && top && bottom && far && inside) << size;
        EXPECT_TRUE(rightButton) << size;
        EXPECT_GT(s.unmatchedReleases, 0) << size;
        EXPECT_GT(s.movesWithNothingHeld, 0) << size;
        EXPECT_GT(s.keysWhileHeld, 0) << size;
        EXPECT_FALSE(s.heldAtTheEnd) << size;
        // At a modest rate: a few pointer steps for every hundred keys.
        EXPECT_GT(s.events.size(), 60000u / 100) << size;
        EXPECT_LT(s.events.size(), 60000u / 4) << size;
    }
    GeneratorOptions none;
    none.pointerPercent = 0;
    EXPECT_TRUE(pointerSteps(generateScript(3, 20000, none).text).events.empty());
}

// A stroke in the soak is seen as one: the cells it painted counted, its
// undo and redo checked, a click in a dialog counted apart; the run clean.
TEST(SoakPointer, SoakSeesTheStrokesItSends) {
    for (const int mode : {12, 13, 1}) {
        ScriptedEditor e;
        e.open(static_cast<int16_t>(mode));
        const EditorLayout l = e.ed.layout;
        // Across from (3, 3) to (8, 3) in one jump, down to (8, 6): 9 cells.
        const std::string stroke = step("press", pixelOf(l, 3, 3)) + step("move", pixelOf(l, 8, 3)) +
                                   step("move", pixelOf(l, 8, 6)) + step("release", pixelOf(l, 8, 6));
        const std::string script = stroke + "Ctrl+Z Ctrl+Y " + step("rightpress", pixelOf(l, 8, 4)) +
                                   step("rightrelease", pixelOf(l, 8, 4)) + "H " + step("press", {1, 1}) +
                                   step("release", {1, 1}) + drainTokens();
        TempDir dir;
        const RunOutcome outcome = runScript(script, mode, dir.path());
        EXPECT_EQ(outcome.problems, Problems{}) << "mode " << mode;
        EXPECT_EQ(outcome.pointer.strokes, 2) << "mode " << mode;
        EXPECT_EQ(outcome.pointer.cellsPainted, 9 + 1) << "mode " << mode;
        EXPECT_EQ(outcome.pointer.undosChecked, 2) << "mode " << mode;
        EXPECT_EQ(outcome.pointer.events, 8) << "mode " << mode;
        EXPECT_GE(outcome.pointer.outsideMainLoop, 1) << "the press that ends the help, mode " << mode;
    }
}

// What the watch finds when the editor does wrong: each case sends pointer
// events to it from the main loop and changes the editor as a faulty one
// might before the stretch ends.
TEST(SoakPointer, WatchFindsWhatTheEditorShouldNotDo) {
    using Change = std::function<void(EditorContext&)>;
    struct Case {
        const char* what;
        std::vector<std::pair<PointerAction, CellPixel>> events;  // left button; x < 0 gives an off-grid pixel
        Change change;
        bool fault;
    };
    const auto paintRow = [](int from, int to, int colour) {
        return [=](EditorContext& ed) {
            for (int x = from; x <= to; ++x) ed.buffers->cell(1, x, 3) = static_cast<int16_t>(colour);
            ed.state.cursorX = static_cast<int16_t>(to);
            ed.state.cursorY = 3;
        };
    };
    const auto both = [](Change a, Change b) { return [=](EditorContext& ed) { a(ed), b(ed); }; };
    const CellPixel c3{3, 3}, c6{6, 3}, off{-1, 0};
    using A = PointerAction;
    const std::vector<std::pair<PointerAction, CellPixel>> stroke{{A::Press, c3}, {A::Move, c6}, {A::Release, c6}};
    const std::vector<Case> cases{
        {"a stroke that paints its cells", stroke, paintRow(3, 6, 15), false},
        {"a stroke with a gap",
         stroke,
         both(paintRow(3, 6, 15), [](EditorContext& ed) { ed.buffers->cell(1, 4, 3) = 0; }),
         true},
        {"a stroke in another colour", stroke, paintRow(3, 6, 4), true},
        {"a stroke that leaves drawing on",
         stroke,
         both(paintRow(3, 6, 15), [](EditorContext& ed) { ed.state.editStatus = EditStatus::Draw; }),
         true},
        {"a stroke that leaves the cursor behind",
         stroke,
         both(paintRow(3, 6, 15), [](EditorContext& ed) { ed.state.cursorX = 3; }),
         true},
        {"a stroke that paints another buffer",
         stroke,
         both(paintRow(3, 6, 15), [](EditorContext& ed) { ed.buffers->cell(2, 1, 1) = 15; }),
         true},
        {"a move that paints", {{A::Move, c3}}, [](EditorContext& ed) { ed.buffers->cell(1, 3, 3) = 15; }, true},
        {"a move that moves the cursor", {{A::Move, c6}}, [](EditorContext& ed) { ed.state.cursorX = 6; }, true},
        {"a move that turns drawing on",
         {{A::Move, c6}},
         [](EditorContext& ed) { ed.state.editStatus = EditStatus::Draw; },
         true},
        {"a release with nothing pressed that paints",
         {{A::Release, c3}},
         [](EditorContext& ed) { ed.buffers->cell(1, 3, 3) = 15; },
         true},
        {"a press off the grid that paints",
         {{A::Press, off}, {A::Move, c3}, {A::Release, c3}},
         [](EditorContext& ed) { ed.buffers->cell(1, 3, 3) = 15; },
         true},
        {"a press off the grid that does nothing",
         {{A::Press, off}, {A::Move, c3}, {A::Release, c3}},
         [](EditorContext&) {},
         false},
        {"a click that changes the colour",
         {{A::Press, c3}, {A::Release, c3}},
         both(paintRow(3, 3, 15), [](EditorContext& ed) { ed.state.currentColour = 4; }),
         true},
    };
    for (const Case& c : cases) {
        ScriptedEditor e;
        e.open(12);
        EditorContext& ed = e.ed;
        Problems problems;
        PointerWatch watch(problems);
        watch.commandPoll(ed);
        for (const auto& [action, cell] : c.events) {
            const CellPixel p = cell.x < 0 ? CellPixel{ed.layout.gridLeft - 5, ed.layout.gridTop + 5}
                                           : pixelOf(ed.layout, cell.x, cell.y);
            watch.beforePoll(ed);
            watch.delivered(PointerEvent{action, PointerButton::Left, p.x, p.y}, ed);
        }
        c.change(ed);
        watch.beforePoll(ed);
        EXPECT_EQ(!problems.empty(), c.fault) << c.what << (problems.empty() ? "" : ": " + problems[0]);
    }
}

// The undo key after a stroke must put back the cells before it, and the
// redo key then the stroke; an undo or redo that does not is found.
TEST(SoakPointer, WatchHoldsTheUndoOfAStroke) {
    struct Case {
        bool undoWorks, redoWorks;
    };
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}}) {
        ScriptedEditor e;
        e.open(12);
        EditorContext& ed = e.ed;
        ed.buffers->cell(1, 5, 5) = 9;
        Problems problems;
        PointerWatch watch(problems);
        watch.commandPoll(ed);
        // An erasing click on (5, 5).
        const CellPixel p = pixelOf(ed.layout, 5, 5);
        watch.delivered(PointerEvent{PointerAction::Press, PointerButton::Right, p.x, p.y}, ed);
        ed.buffers->cell(1, 5, 5) = 0;
        ed.state.cursorX = ed.state.cursorY = 5;
        watch.beforePoll(ed);
        watch.delivered(PointerEvent{PointerAction::Release, PointerButton::Right, p.x, p.y}, ed);
        watch.beforePoll(ed);
        ASSERT_EQ(problems, Problems{});
        watch.delivered(InputEvent("\x1a"), ed);  // Ctrl+Z
        if (c.undoWorks) ed.buffers->cell(1, 5, 5) = 9;
        watch.commandPoll(ed);
        watch.beforePoll(ed);
        watch.delivered(InputEvent("\x19"), ed);  // Ctrl+Y
        if (c.redoWorks) ed.buffers->cell(1, 5, 5) = 0;
        watch.commandPoll(ed);
        EXPECT_EQ(problems.empty(), c.undoWorks && c.redoWorks) << c.undoWorks << c.redoWorks;
        EXPECT_EQ(watch.figures().undosChecked, 2);
    }
}

// A soak's runs paint with the pointer in every mode, from the main loop,
// and press in the dialogs.
TEST(SoakPointer, ShortSoakPaintsWithThePointer) {
    TempDir work;
    SoakOptions o;
    o.seed = 9;
    o.keys = 6 * 2500;
    o.work = work.path();
    std::ostringstream out;
    const SoakTotals t = runSoak(o, out);
    EXPECT_EQ(t.failures, 0) << out.str();
    EXPECT_GT(t.strokes, 0);
    EXPECT_GT(t.cellsPainted, t.strokes);
    EXPECT_GT(t.pointerOutside, 0);
}

}  // namespace
}  // namespace tessaro::soak
