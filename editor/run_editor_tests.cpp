#include "editor/run_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "context/editor_context.h"
#include "screens/title_screen.h"
#include "tests/support/scripted_editor.h"

namespace tessaro {
namespace {

using testing::ScriptedEditor;
using Title = ScriptedEditor::Title;

// The title plays before the editing screen and takes the keys up to its
// Enter; the editing that follows is the one --no-title starts with.
TEST(StartUp, TheTitleComesBeforeEditingUnlessSkipped) {
    for (const std::string mode : {"", "13", "9"}) {
        SCOPED_TRACE("mode '" + mode + "'");
        ScriptedEditor titled("x Esc Enter  Enter Right Right");
        titled.frontend.keepPolls = true;
        EXPECT_FALSE(titled.run(mode, Title::Shown));
        ScriptedEditor plain("Enter Right Right");
        plain.run(mode);
        EXPECT_TRUE(samePicture(titled.picture(), plain.picture()));
        EXPECT_EQ(titled.ed.state.cursorX, 3);

        // The first poll found the title's picture on a mode 12 screen.
        ASSERT_FALSE(titled.frontend.polls.empty());
        const Framebuffer& first = titled.frontend.polls.front();
        EXPECT_EQ(first.width(), 640);
        EXPECT_EQ(first.height(), 480);
        EXPECT_EQ(first.at(105, 190), 2) << "the filled T";
        EXPECT_EQ(first.at(65, 75), 10) << "its outline";
    }
}

TEST(StartUp, ClosingTheWindowOnTheTitleEndsTheProgram) {
    ScriptedEditor e("Esc Enter Right");
    e.frontend.closeKeys = {0};
    EXPECT_TRUE(e.run("", Title::Shown)) << "the program ended, not the keys";
    EXPECT_EQ(e.frontend.keysHanded(), 1);
    EXPECT_EQ(e.screen.mode(), 12);
    EXPECT_EQ(e.pixel(105, 190), 2) << "the title is still on the screen: no editing began";
}

TEST(StartUp, AnUnsupportedModeIsRefusedBeforeTheTitle) {
    ScriptedEditor e("Enter");
    StartOptions options;
    options.modeDigits = "14";
    EXPECT_THROW(runEditor(e.ed, options), DeviceError);
    EXPECT_EQ(e.screen.mode(), 0);
    EXPECT_EQ(e.frontend.keysHanded(), 0);
}

}  // namespace
}  // namespace tessaro
