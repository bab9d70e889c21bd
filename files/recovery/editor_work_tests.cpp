#include "files/recovery/editor_work.h"

#include <gtest/gtest.h>

#include "tests/support/scripted_editor.h"
#include "ui/editing_reset.h"
#include "ui/editing_view.h"
#include "ui/status_panel.h"

namespace tessaro {
namespace {

using testing::ScriptedEditor;

// Work in mode 13 on a 40 x 30 grid: two buffers painted, the clipboard
// holding the first, a cell outside the grid kept from a larger one.
RecoveryCopy paintedWork(ScriptedEditor& a) {
    a.open(13);
    a.loop();
    // The view as editing starts afresh, as the error trap redraws it.
    resetEditingState(a.ed);
    drawStatusPanel(a.ed);
    drawEditingView(a.ed);
    return workOf(a.ed);
}

TEST(EditorWork, PutBackItIsTheWorkAsItWasOnTheScreenAsItWas) {
    ScriptedEditor a(
        "G Enter \"50\" Enter \"50\" Enter Shift+PgDn Shift+PgDn Shift+PgDn Shift+PgDn Shift+PgDn Shift+PgDn Shift+PgDn"
        " Shift+PgDn Shift+PgDn Enter Home"
        " G Enter \"40\" Enter \"30\" Enter"
        " c Right Right Enter Enter Right Right Down Ctrl+C Enter 2 c Down Enter Enter Left Left");
    const RecoveryCopy work = paintedWork(a);
    ASSERT_EQ(work.gridCols, 40);
    ASSERT_EQ(work.gridRows, 30);
    ASSERT_NE(work.buffers.cell(1, 46, 46), 0) << "a cell outside the grid";
    ASSERT_TRUE(work.clipboard.holdsImage);

    ScriptedEditor b;
    b.open(12);
    restoreWork(b.ed, work);
    EXPECT_TRUE(workOf(b.ed) == work);
    EXPECT_TRUE(b.ed.clipboard->holdsImage);
    EXPECT_EQ(b.ed.screen.mode(), a.ed.screen.mode());
    EXPECT_TRUE(testing::samePicture(b.picture(), a.picture()));
    EXPECT_EQ(b.ed.state.cursorX, 1);
    EXPECT_EQ(b.ed.state.currentBuffer, 1);
}

}  // namespace
}  // namespace tessaro
