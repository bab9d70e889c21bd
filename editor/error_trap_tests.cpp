#include "editor/error_trap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "context/editor_context.h"
#include "device/device_error.h"
#include "files/error_messages.h"
#include "tests/support/scripted_editor.h"
#include "ui/message_box.h"

namespace tessaro {
namespace {

using testing::Picture;
using testing::ScriptedEditor;

// The mode 12 screen as the error box for a number shows it over the editing
// view, taken while the box waits for its key.
Picture errorBoxOverTheView(int number) {
    ScriptedEditor e("Space");
    e.open(12);
    Picture shown;
    e.frontend.onPoll = [&](const Framebuffer&) { shown = e.picture(); };
    messageBox(e.ed.target(), errorMessage(number), MessageForm::Error);
    return shown;
}

// A device failure in the middle of editing: the box names it, the key that
// closes it is used up, and editing goes on from the restart point with the
// cells, the grid and the clipboard as the failure left them.
TEST(ErrorTrap, MessageThenEditingRestartsWithTheFirstBuffer) {
    // Buffer 3, draw from (2, 2) to (3, 2) in colour 15, then the failure.
    ScriptedEditor e("3 Right Down Enter Right   Space   Down Down");
    e.open(12);
    e.ed.state.gridCols = 30;
    e.ed.state.gridRows = 20;
    restartEditing(e.ed);
    e.ed.buffers->cell(1, 7, 7) = 9;
    e.ed.clipboard->cells[4][4] = 3;
    e.ed.clipboard->holdsImage = true;
    e.frontend.failAfterKeys(5, 61);

    const Picture box = errorBoxOverTheView(61);
    Picture whileBoxShows;
    e.frontend.onPoll = [&](const Framebuffer&) {
        if (e.frontend.keysHanded() == 5) whileBoxShows = e.picture();
    };
    e.loopWithTrap();

    // The box as messageBox draws it for error 61, over the screen as it was.
    const Rect boxArea{110, 216, 530, 264};
    EXPECT_TRUE(testing::sameIn(whileBoxShows, box, boxArea));
    EXPECT_EQ(whileBoxShows.at(115, 220), 4);

    const EditorState& st = e.ed.state;
    EXPECT_EQ(st.currentBuffer, 1);
    EXPECT_EQ(st.currentColour, 15);
    EXPECT_EQ(st.editStatus, EditStatus::Move) << "Down Down after the restart only move";
    EXPECT_EQ(st.cursorX, 1);
    EXPECT_EQ(st.cursorY, 3);
    EXPECT_EQ(st.gridCols, 30);
    EXPECT_EQ(st.gridRows, 20);
    EXPECT_EQ(e.ed.buffers->cell(3, 2, 2), 15);
    EXPECT_EQ(e.ed.buffers->cell(3, 3, 2), 15);
    EXPECT_EQ(e.ed.buffers->cell(1, 2, 2), 0);
    EXPECT_EQ(e.ed.buffers->cell(1, 1, 2), 0) << "the restart painted nothing";
    EXPECT_EQ(e.ed.buffers->cell(1, 1, 3), 0);
    EXPECT_EQ(e.ed.buffers->cell(1, 7, 7), 9);
    EXPECT_EQ(e.ed.clipboard->cells[4][4], 3);
    EXPECT_TRUE(e.ed.clipboard->holdsImage);

    // The screen is the editing view of buffer 1, drawn afresh.
    ScriptedEditor fresh("Down Down");
    fresh.open(12);
    fresh.ed.state.gridCols = 30;
    fresh.ed.state.gridRows = 20;
    *fresh.ed.buffers = *e.ed.buffers;
    restartEditing(fresh.ed);
    fresh.loop();
    EXPECT_TRUE(testing::samePicture(e.picture(), fresh.picture()));
}

// However many failures come, the trap goes back to the same depth: the loop
// re-enters, it does not recurse.
TEST(ErrorTrap, RepeatedFailuresDoNotNest) {
    std::string keys;
    for (int i = 0; i < 50; ++i) keys += "Right Space ";
    ScriptedEditor e(keys);
    e.open(12);
    std::vector<const void*> depths;
    long failedAt = -1;
    e.frontend.onPoll = [&](const Framebuffer&) {
        const long k = e.frontend.keysHanded();
        if (k % 2 == 1 && k != failedAt) {
            // After each Right: fail at this poll; the Space that follows
            // closes the box.
            failedAt = k;
            e.frontend.failAfterKeys(k, 53);
        }
        int marker = 0;
        if (k % 2 == 0) depths.push_back(&marker);  // the main loop's first poll after each restart
    };
    e.loopWithTrap();
    ASSERT_EQ(depths.size(), 51u);
    for (const void* d : depths) EXPECT_EQ(d, depths.front());
}

// A failure before the screen left the text mode has no box to show it in:
// it goes to the caller.
TEST(ErrorTrap, FailureBeforeGraphicsGoesToTheCaller) {
    ScriptedEditor e;
    StartOptions options;
    options.modeDigits = "14";
    EXPECT_THROW(runEditor(e.ed, options), DeviceError);
    EXPECT_EQ(e.screen.mode(), 0);
}

// A disk error in a folder the program chose for the user (the documents
// folder of the menu's start) is followed by a box that names the folder,
// its end kept when it is long; other errors, and folders the user gave,
// get none.
TEST(ErrorTrap, ADiskErrorNamesTheFolderTheProgramChose) {
    struct Case {
        int number;
        std::string folder;
        std::string named;  // empty: no second box
    };
    const std::string deep = "/home/pupil/Documents/School/Year 7/Tessaro";
    const std::vector<Case> cases{
        {61, "~/Documents/Tessaro", "In ~/Documents/Tessaro"},
        {70, deep, "In ..." + deep.substr(deep.size() - 27)},
        {5, "~/Documents/Tessaro", ""},
        {61, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " " + c.folder);
        ScriptedEditor e("Right Space Space Down");
        e.open(12);
        e.ed.namedFolder = c.folder;
        e.frontend.failAfterKeys(1, c.number);
        Picture infoShown;
        e.frontend.onPoll = [&](const Framebuffer& fb) {
            if (fb.at(115, 220) == 1 && fb.at(110, 216) == 9) infoShown = e.picture();
        };
        e.loopWithTrap();
        if (c.named.empty()) {
            EXPECT_TRUE(infoShown.pixels.empty());
            EXPECT_EQ(e.ed.state.cursorY, 2) << "the second Space went to editing";
            continue;
        }
        ScriptedEditor reference("Space");
        reference.open(12);
        Picture expected;
        reference.frontend.onPoll = [&](const Framebuffer&) { expected = reference.picture(); };
        messageBox(reference.ed.target(), c.named, MessageForm::Information);
        EXPECT_TRUE(testing::sameIn(infoShown, expected, Rect{110, 216, 530, 264}));
    }
}

}  // namespace
}  // namespace tessaro
