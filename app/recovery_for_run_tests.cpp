/*
 * Runs a scripted editing session with a symbolic link at the name of the recovery lock, then
 * checks that the run reports the error, leaves no copy and does not alter the link's target.
 */
#include "app/recovery_for_run.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>

#include "disk/temp_names.h"
#include "editor/run_editor.h"
#include "model/product.h"
#include "tests/support/device/file_fixtures.h"
#include "tests/support/scripted_editor.h"

namespace tessaro {
namespace {

using testing::ScriptedEditor;
using testing::TempDir;

TEST(RecoveryForRun, ALinkWhereTheLockBelongsIsNeverFollowedAndTheRunSaysWhy) {
    TempDir dir;
    const std::filesystem::path state = dir.path() / "state";
    std::filesystem::create_directory(state);
    PosixFileSystem fs;
    // The key comes from the same folder that RecoveryForRun is given below; with another one the
    // link would stand at a name the run does not use.
    const std::string own = shapeFolderKey(dir.path()) + "." + writerTag(fs.self());
    testing::put(dir.path(), "elsewhere", "left alone");

    RecoveryForRun recovery(state.string(), false, dir.path());
    ScriptedEditor editor("Enter");
    // Put in place once editing has begun, before the first copy is kept.
    editor.frontend.onPoll = [&](const Framebuffer&) {
        // This runs again at later polls, and create_symlink throws when the name is taken.
        // is_symlink looks at the link itself, not at its target.
        if (!std::filesystem::is_symlink(state / (own + ".lock")))
            std::filesystem::create_symlink(dir.path() / "elsewhere", state / (own + ".lock"));
    };
    StartOptions options;
    options.noTitle = true;
    ScriptedEditor::untilTheScriptEnds([&] { runEditor(editor.ed, options, recovery.unsavedWork()); });
    ASSERT_NE(editor.ed.buffers->cell(1, 1, 1), 0) << "a cell was painted";

    std::ostringstream err;
    recovery.report(err);
    // ELOOP is what open gives for a symbolic link under O_NOFOLLOW.
    EXPECT_EQ(err.str(),
              std::string(kProgramName) + ": the recovery copy " + (state / (own + ".copy")).string() +
                  " could not be written: " + std::generic_category().message(ELOOP) + "\n");
    const testing::Listing files = testing::listing(state);
    EXPECT_EQ(files.count(own + ".copy"), 0u);
    EXPECT_EQ(testing::listing(dir.path()).at("elsewhere"), "left alone") << "what the link names";
}

}  // namespace
}  // namespace tessaro
