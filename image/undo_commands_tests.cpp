#include "image/undo_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "context/editor_context.h"
#include "device/framebuffer.h"
#include "device/nearest.h"
#include "tests/support/command_run.h"
#include "tests/support/scripted_editor.h"

namespace tessaro {
namespace {

using testing::CommandRun;
using testing::viewOf;

std::string joined(const std::vector<std::string>& keys) {
    std::string s;
    for (const std::string& k : keys) s += k + " ";
    return s;
}

std::string repeated(const std::string& key, size_t times) {
    std::string s;
    for (size_t i = 0; i < times; ++i) s += key + " ";
    return s;
}

// Random editing of one buffer as key tokens: strokes of painting and
// deleting with moves between them, colour changes, and the whole-buffer
// commands answered with Ok or Cancel. Every command gets exactly the keys
// it reads, so each script ends in the main loop.
class EditingScript {
public:
    EditingScript(unsigned seed, bool clipboardFull) : random_(seed), clipboardFull_(clipboardFull) {}

    std::vector<std::string> make(int commands) {
        std::vector<std::string> keys{std::to_string(pick(1, 3))};
        for (int i = 0; i < commands; ++i) addCommand(keys);
        return keys;
    }

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    template <typename T>
    const T& oneOf(const std::vector<T>& v) {
        return v[static_cast<size_t>(pick(0, static_cast<int>(v.size()) - 1))];
    }
    void answer(std::vector<std::string>& keys, bool ok) {
        if (ok) {
            keys.push_back("Enter");
        } else if (pick(0, 1) == 0) {
            keys.push_back("Esc");
        } else {
            keys.insert(keys.end(), {"Right", "Enter"});
        }
    }

    void addCommand(std::vector<std::string>& keys) {
        static const std::vector<std::string> moves{"Up", "Down", "Left", "Right", "Home", "End", "PgUp", "PgDn"};
        const bool ok = pick(0, 3) != 0;
        switch (pick(0, 14)) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4: keys.push_back((pick(0, 3) == 0 ? "Shift+" : "") + oneOf(moves)); break;
        case 5:
        case 6: keys.push_back("Enter"); break;
        case 7: keys.push_back("Del"); break;
        case 8:
            keys.push_back("C");
            for (int n = pick(0, 3); n > 0; --n) keys.push_back(pick(0, 1) ? "Right" : "Down");
            keys.push_back(pick(0, 4) ? "Enter" : "Esc");
            break;
        case 9:
            keys.push_back("Ctrl+C");
            answer(keys, ok);
            if (ok) {
                keys.push_back("Space");
                clipboardFull_ = true;
            }
            break;
        case 10:
            keys.push_back("Ctrl+P");
            if (clipboardFull_) {
                answer(keys, ok);
            } else {
                keys.push_back("Space");
            }
            break;
        case 11:
            keys.push_back("Ctrl+X");
            answer(keys, ok);
            if (ok) {
                keys.push_back("Space");
                clipboardFull_ = true;
            }
            break;
        case 12:
            keys.push_back("N");
            answer(keys, ok);
            break;
        case 13: {
            keys.push_back(pick(0, 1) ? "H" : "V");
            if (ok) {
                for (int n = pick(0, 2); n > 0; --n) keys.push_back(std::to_string(pick(0, 9)));
                keys.push_back("Enter");
            } else {
                keys.push_back("Esc");
            }
            break;
        }
        default:
            keys.push_back(pick(0, 1) ? "X" : "Y");
            answer(keys, ok);
            break;
        }
    }

    std::mt19937 random_;
    bool clipboardFull_;
};

// What undo and redo draw: the grid, the preview with its frame and the
// indicator box of the status panel.
std::vector<Rect> drawnAreas(const EditorContext& ed) {
    const EditorLayout& l = ed.layout;
    const double sx = ed.profile.scaleX, sy = ed.profile.scaleY;
    const int previewLeft = l.previewCentreX - ed.state.gridCols / 2;
    const int previewTop = nearest(ed.previewTop());
    return {{l.gridLeft, l.gridTop, l.gridRight, l.gridBottom},
            {previewLeft - 1, previewTop - 1, previewLeft + ed.state.gridCols + 2, previewTop + ed.state.gridRows + 2},
            {nearest(5 * sx), nearest(145 * sy + 1), nearest(88 * sx), nearest(180 * sy + 1)}};
}

// The screen after undo or redo shows the cells and indicators as a fresh
// view of the editor draws them, and elsewhere what it showed before.
::testing::AssertionResult drawnAsTheView(const testing::Picture& actual, const EditorContext& ed, int mode,
                                          const testing::Picture& before) {
    const testing::Picture view = viewOf(ed, mode);
    std::vector<Rect> areas = drawnAreas(ed);
    // A large grid on a 200-line screen reaches below it.
    for (Rect& r : areas)
        r = {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, actual.width - 1), std::min(r.y1, actual.height - 1)};
    for (const Rect& r : areas) {
        if (auto same = testing::sameIn(actual, view, r); !same) return same << " in the drawn area";
    }
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            const bool drawn = std::any_of(areas.begin(), areas.end(), [&](const Rect& r) {
                return x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1;
            });
            if (!drawn && actual.at(x, y) != before.at(x, y))
                return ::testing::AssertionFailure() << "(" << x << "," << y << ") changed outside what undo draws";
        }
    }
    return ::testing::AssertionSuccess();
}

// Whatever a random script did to a buffer, undoing every step gives back
// the cells it started with and redoing every step the cells it ended with;
// the other buffers, the hidden cells, the clipboard, the cursor, the colour
// and the grid stay as the script left them, and the screen is the editing
// view of what the buffers hold.
TEST(Undo, UndoingEveryStepGivesBackTheFirstCellsAndRedoingTheLast) {
    for (const int mode : {12, 9, 8, 7, 1, 13}) {
        const int most = mode == 7 || mode == 1 || mode == 13 ? 50 : 80;
        for (unsigned seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", seed " + std::to_string(seed));
            std::mt19937 sizes(seed * 31 + static_cast<unsigned>(mode));
            const int cols = std::uniform_int_distribution<int>(10, most)(sizes);
            const int rows = std::uniform_int_distribution<int>(10, most)(sizes);
            // Half the scripts start with the clipboard's own cells in it, so
            // that a paste brings in cells the buffer never had.
            const bool clipboardFull = seed % 2 == 1;
            const std::string script =
                joined(EditingScript(seed * 7 + static_cast<unsigned>(mode), clipboardFull).make(45));
            const auto run = [&](CommandRun& r) {
                r.e.ed.clipboard->holdsImage = clipboardFull;
                r.e.loop();
            };

            CommandRun edited(script, mode, cols, rows);
            run(edited);
            const EditorContext& last = edited.e.ed;
            const size_t steps = last.histories.of(last.state.currentBuffer).undoSteps();
            ASSERT_GT(steps, 0u) << script;
            ASSERT_LT(steps, UndoHistory::kDepth) << "every step is still kept";
            const std::string undoAll = script + repeated("Ctrl+Z", steps + 2);

            CommandRun undone(undoAll, mode, cols, rows);
            run(undone);
            const EditorContext& first = undone.e.ed;
            EXPECT_EQ(first.buffers->slots, undone.before.slots) << script;
            EXPECT_EQ(first.clipboard->cells, last.clipboard->cells);
            EXPECT_EQ(first.clipboard->holdsImage, last.clipboard->holdsImage);
            EXPECT_EQ(first.state.cursorX, last.state.cursorX);
            EXPECT_EQ(first.state.cursorY, last.state.cursorY);
            EXPECT_EQ(first.state.currentColour, last.state.currentColour);
            EXPECT_EQ(first.state.currentBuffer, last.state.currentBuffer);
            EXPECT_EQ(first.state.gridCols, cols);
            EXPECT_EQ(first.state.gridRows, rows);
            EXPECT_EQ(first.state.editStatus, EditStatus::Move);
            EXPECT_TRUE(drawnAsTheView(undone.e.picture(), first, mode, edited.e.picture()));

            CommandRun redone(undoAll + repeated("Ctrl+Y", steps + 2), mode, cols, rows);
            run(redone);
            const EditorContext& again = redone.e.ed;
            EXPECT_EQ(again.buffers->slots, last.buffers->slots) << script;
            EXPECT_EQ(again.clipboard->cells, last.clipboard->cells);
            EXPECT_EQ(again.state.cursorX, last.state.cursorX);
            EXPECT_EQ(again.state.cursorY, last.state.cursorY);
            EXPECT_EQ(again.state.currentColour, last.state.currentColour);
            EXPECT_EQ(again.state.editStatus, EditStatus::Move);
            EXPECT_TRUE(drawnAsTheView(redone.e.picture(), again, mode, edited.e.picture()));
            // The commands themselves leave the hidden cells and the other
            // buffers alone, so undoing them must too.
            for (int b = 1; b <= 3; ++b) {
                for (int x = 1; x <= 80; ++x) {
                    for (int y = 1; y <= 80; ++y) {
                        const bool shown = b == last.state.currentBuffer && testing::inGrid(x, y, cols, rows);
                        if (shown) continue;
                        ASSERT_EQ(again.buffers->cell(b, x, y), edited.before.cell(b, x, y))
                            << b << ":" << x << "," << y;
                    }
                }
            }
        }
    }
}

// With nothing to undo or redo the key changes nothing and draws nothing:
// not even the status, which stays Delete in the last case.
TEST(Undo, NothingToUndoOrRedoDrawsNothing) {
    struct Case {
        std::string before, key;
        bool filled;
    };
    const std::vector<Case> cases{
        {"", "Ctrl+Z", true},
        {"", "Ctrl+Y", true},
        {"Enter Enter Ctrl+Z", "Ctrl+Z", true},
        {"Enter Right Enter Ctrl+Z Ctrl+Y", "Ctrl+Y", true},
        {"Enter Enter Ctrl+Z 2", "Ctrl+Y", true},
        {"Del Right", "Ctrl+Z", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.before + "' then " + c.key);
        CommandRun count(c.before, 12, 25, 25, -1, c.filled);
        count.e.loop();
        const long handed = count.e.frontend.keysHanded();
        const ShapeBuffers buffers = *count.e.ed.buffers;
        const EditorState state = count.e.ed.state;

        CommandRun run(c.before + " " + c.key, 12, 25, 25, handed, c.filled);
        run.e.loop();
        EXPECT_TRUE(testing::samePicture(run.e.picture(), run.watched));
        EXPECT_EQ(run.e.ed.buffers->slots, buffers.slots);
        EXPECT_EQ(run.e.ed.state.editStatus, state.editStatus);
        EXPECT_EQ(run.e.ed.state.cursorX, state.cursorX);
        EXPECT_EQ(run.e.ed.state.currentBuffer, state.currentBuffer);
    }
}

// What one step is, counted on an empty store in buffer 1: a stroke from
// entering Draw or Delete until the status leaves it, only when it changed a
// cell; a whole-buffer command only when it changed the buffer.
TEST(Undo, WhatMakesAStep) {
    struct Case {
        std::string keys;
        size_t steps;
    };
    const std::vector<Case> cases{
        {"Enter Right Right Enter", 1},
        {"Enter Right Enter Enter Right Enter", 2},
        {"Enter Enter Enter Enter", 1},         // the second stroke paints the colour the cell has
        {"Enter Del", 2},                       // Draw to Delete leaves Draw
        {"Del Right Del", 0},                   // deleting empty cells
        {"Enter C Left Enter Right Enter", 1},  // a new colour within one stroke
        {"Enter Enter Ctrl+C Enter Space Right Enter Right Ctrl+P Enter Right Enter", 4},
        {"Enter Enter N Esc N Enter N Enter", 2},  // cancelled, then clearing, then clearing nothing
        {"Enter Enter X Enter Y Esc Y Enter", 3},
        {"Shift+PgDn Shift+PgDn PgDn PgDn Enter Enter X Enter Y Enter", 1},  // the centre cell mirrors onto itself
        {"Enter Enter H 2 5 Enter V Enter", 1},  // rolled round the whole row, then an empty answer
        {"Enter Enter H 0 Enter V Esc", 2},      // 0 rolls by one
        {"Enter Enter Ctrl+X Enter Space Ctrl+X Enter Space", 2},
    };
    for (const Case& c : cases) {
        CommandRun run(c.keys, 12, 25, 25, -1, false);
        run.e.loop();
        EXPECT_EQ(run.e.ed.histories.of(1).undoSteps(), c.steps) << c.keys;
        CommandRun undone(c.keys + " " + repeated("Ctrl+Z", c.steps), 12, 25, 25, -1, false);
        undone.e.loop();
        EXPECT_EQ(undone.e.ed.buffers->grid(1), CellGrid{}) << c.keys;
    }
}

// Undo in Draw ends the stroke: the cursor cell is not painted again at once.
TEST(Undo, UndoInDrawSetsMoveAndLeavesTheCursorCellUndone) {
    CommandRun run("Enter Right Ctrl+Z", 12, 25, 25, -1, false);
    run.e.loop();
    const EditorContext& ed = run.e.ed;
    EXPECT_EQ(ed.state.editStatus, EditStatus::Move);
    EXPECT_EQ(ed.buffers->slots, run.before.slots);
    EXPECT_EQ(ed.state.cursorX, 2);
    EXPECT_TRUE(testing::samePicture(run.e.picture(), viewOf(ed)));
}

TEST(Undo, EachBufferUndoesItsOwnSteps) {
    // Buffer 1 gets (1, 1), buffer 2 gets (2, 1); each undo and redo works on
    // the buffer shown.
    CommandRun run("Enter Enter 2 Right Enter Enter Ctrl+Z 1 Ctrl+Y", 12, 25, 25, -1, false);
    run.e.loop();
    const EditorContext& ed = run.e.ed;
    EXPECT_EQ(ed.buffers->cell(1, 1, 1), 15) << "buffer 2's redo is not buffer 1's";
    EXPECT_EQ(ed.buffers->cell(2, 2, 1), 0);

    CommandRun more("Enter Enter 2 Right Enter Enter Ctrl+Z 1 Ctrl+Z 2 Ctrl+Y", 12, 25, 25, -1, false);
    more.e.loop();
    EXPECT_EQ(more.e.ed.buffers->cell(1, 1, 1), 0);
    EXPECT_EQ(more.e.ed.buffers->cell(2, 2, 1), 15);
    EXPECT_EQ(more.e.ed.buffers->cell(2, 1, 1), 0);
    EXPECT_TRUE(testing::samePicture(more.e.picture(), viewOf(more.e.ed)));
}

}  // namespace
}  // namespace tessaro
