// The unsaved work through whole runs of the editor, one after another on
// the same folders: what a run leaves, the next is offered.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>

#include "device/termination.h"
#include "editor/run_editor.h"
#include "files/recovery/copy_folder.h"
#include "files/recovery/editor_work.h"
#include "files/recovery/unsaved_work.h"
#include "tests/support/device/faulty_file_system.h"
#include "tests/support/device/file_fixtures.h"
#include "tests/support/scripted_editor.h"

namespace tessaro {
namespace {

using testing::Call;
using testing::Listing;
using testing::ScriptedEditor;
using testing::TempDir;

// The disk as seen by an editor of the given process id, on which the
// processes of earlier editors have ended.
struct EditorProcess : testing::FaultyFileSystem {
    explicit EditorProcess(long id) : pid(id) {}
    long pid;
    // From the copy of this number on, no file can be made (a full disk);
    // 0 for never.
    int fullFromCopy = 0;
    int copiesMade = 0;
    ProcessName self() override { return {pid, "classroom"}; }
    bool processRunning(long other) override { return other == pid; }
    int open(const std::filesystem::path& p, OpenIntent intent, int& fd) override {
        if (intent == OpenIntent::CreateNew && fullFromCopy > 0 && ++copiesMade >= fullFromCopy) return ENOSPC;
        return FaultyFileSystem::open(p, intent, fd);
    }
};

// One run of the editor on the shape folder with its recovery copies in
// state/, as the process pid: keys from the script, then the work it left.
struct EditorRun {
    EditorRun(const TempDir& dir, long pid, const std::string& keys) : fs(pid), editor(keys) {
        editor.ed.keepFilesIn(dir.path(), fs);
    }
    RecoveryCopy go(const TempDir& dir) {
        RecoveryFolder copies(dir.path() / "state", dir.path(), fs);
        UnsavedWork unsaved(copies, [] { return std::int64_t{1800000000}; });
        StartOptions options;
        options.noTitle = true;
        endedItself = ScriptedEditor::untilTheScriptEnds([&] { runEditor(editor.ed, options, &unsaved); });
        return workOf(editor.ed);
    }
    EditorProcess fs;
    // The editor ended on its own, before the script was used up.
    bool endedItself = false;
    ScriptedEditor editor;
};

// The recovery copies in state/, and anything else there but the lock files
// of the editors still running.
std::size_t copiesIn(const TempDir& dir) {
    if (!std::filesystem::exists(dir.path() / "state")) return 0;
    std::size_t copies = 0;
    for (const auto& [name, content] : testing::listing(dir.path() / "state"))
        copies += name.size() < 5 || name.substr(name.size() - 5) != ".lock";
    return copies;
}

TEST(UnsavedWork, WorkLeftUnsavedAtAQuitIsOfferedAtTheNextStartAndPutBack) {
    TempDir dir;
    const RecoveryCopy left =
        EditorRun(dir, 100, "Enter Right Right Down G Enter \"30\" Enter \"20\" Enter 2 Enter Right Esc Enter").go(dir);
    ASSERT_NE(left.buffers.cell(1, 3, 2), 0);
    ASSERT_EQ(copiesIn(dir), 1u);

    // The next start asks; Ok puts the work back, as it was left.
    EditorRun next(dir, 200, "Enter");
    const RecoveryCopy restored = next.go(dir);
    EXPECT_TRUE(restored == left);
    EXPECT_EQ(next.editor.ed.state.gridCols, 30);
    // The old copy is gone, the work is in the new editor's own.
    const Listing state = testing::listing(dir.path() / "state");
    ASSERT_EQ(state.size(), 1u);
    EXPECT_NE(state.begin()->first.find(".200-classroom.copy"), std::string::npos);
}

TEST(UnsavedWork, AnEditorGivenTheProcessIdOfAnEndedOneStillFindsItsWork) {
    TempDir dir;
    const RecoveryCopy left = EditorRun(dir, 100, "Enter Down Down Esc Enter").go(dir);
    EditorRun again(dir, 100, "Enter Right Enter");
    const RecoveryCopy restored = again.go(dir);
    RecoveryCopy expected = left;
    expected.buffers.cell(1, 2, 1) = 15;  // and painted on after it was put back
    EXPECT_TRUE(restored == expected);
    // Its one copy, under the name the two share, holds the work as it was
    // put back: the run was cut off while the last change waited for the
    // interval, as a crash cuts it off.
    ASSERT_EQ(copiesIn(dir), 1u);
    EditorRun third(dir, 300, "Enter");
    EXPECT_TRUE(third.go(dir) == left);
}

TEST(UnsavedWork, CancelDiscardsTheCopyAndSavedWorkLeavesNone) {
    TempDir dir;
    EditorRun(dir, 100, "Enter Right Esc Enter").go(dir);
    ASSERT_EQ(copiesIn(dir), 1u);
    const RecoveryCopy declined = EditorRun(dir, 200, "Right Enter").go(dir);
    EXPECT_EQ(declined.buffers.cell(1, 1, 1), 0);
    EXPECT_EQ(copiesIn(dir), 0u);

    // A window closed at the question answers nothing and ends the program
    // there, as a close on the title does: the copy stays, no key after the
    // close is taken and no exit screen is shown.
    EditorRun(dir, 400, "Enter Right Esc Enter").go(dir);
    EditorRun closing(dir, 500, "Esc Right Enter Esc Enter");
    closing.editor.frontend.closeKeys = {0};
    const RecoveryCopy untouched = closing.go(dir);
    EXPECT_TRUE(closing.endedItself);
    EXPECT_EQ(closing.editor.frontend.keysHanded(), 1);
    EXPECT_NE(closing.editor.screen.mode(), 0) << "the exit screen was shown";
    EXPECT_EQ(untouched.buffers.cell(1, 1, 1), 0);
    EXPECT_EQ(copiesIn(dir), 1u) << "the copy stays, and the editor ended with nothing of its own";
    // It is offered again at the next start.
    EXPECT_NE(EditorRun(dir, 600, "Enter Esc Enter").go(dir).buffers.cell(1, 1, 1), 0);
    EditorRun(dir, 700, "Right Enter").go(dir);

    // Painted and saved: nothing is unsaved, so nothing is kept or offered.
    EditorRun(dir, 300, "Enter Right Enter S Enter \"ship\" Enter Esc Enter").go(dir);
    EXPECT_EQ(copiesIn(dir), 0u);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "SHIP.VGA"));
}

TEST(UnsavedWork, IdleEditingWritesNothingAndChangesAreKeptAsTheyGoOn) {
    TempDir dir;
    EditorRun run(dir, 100, "Enter Right wait:5 Right idle:2000 Right wait:5 idle:10");
    bool firstKept = false;
    run.editor.frontend.onPoll = [&](const Framebuffer&) {
        if (run.editor.frontend.keysHanded() == 2 && !firstKept) firstKept = copiesIn(dir) == 1;
    };
    run.go(dir);
    EXPECT_TRUE(firstKept) << "the first change is kept at once";
    // Three changes two of which come after an interval: three writes, and
    // the two thousand idle polls add none.
    EXPECT_EQ(run.fs.count(Call::Rename), 3);
}

TEST(UnsavedWork, AChangeUndoneBeforeItWasKeptDoesNotComeBackAtARestore) {
    TempDir dir;
    // One cell painted and kept at once, a second painted and undone within
    // the interval; the interval passes and the run is cut off, as a crash
    // cuts it off.
    const RecoveryCopy left = EditorRun(dir, 100, "Enter Enter Right Enter Enter Ctrl+Z wait:3 idle:3").go(dir);
    ASSERT_NE(left.buffers.cell(1, 1, 1), 0);
    ASSERT_EQ(left.buffers.cell(1, 2, 1), 0) << "the second cell was undone";
    EXPECT_TRUE(EditorRun(dir, 200, "Enter").go(dir) == left);
}

TEST(UnsavedWork, CopiesAreStillWrittenAfterTheClockPassesMidnight) {
    // The editor's clock starts at 10:00:00 and counts from midnight: the
    // second change comes a second before midnight, the third two seconds
    // later, past it, each after an interval.
    TempDir dir;
    EditorRun run(dir, 100, "Enter Enter wait:50399 Right Enter Enter wait:2 Right Enter Enter Esc Enter");
    int beforeTheQuit = -1;
    run.editor.frontend.onPoll = [&](const Framebuffer&) {
        if (run.editor.frontend.keysHanded() == 8 && beforeTheQuit < 0) beforeTheQuit = run.fs.count(Call::Rename);
    };
    const RecoveryCopy left = run.go(dir);
    ASSERT_NE(left.buffers.cell(1, 3, 1), 0);
    EXPECT_EQ(beforeTheQuit, 3) << "each change after an interval is written, midnight or not";
}

TEST(UnsavedWork, ATerminationKeepsTheWorkAsItStands) {
    TempDir dir;
    EditorRun run(dir, 100, "Enter Right Right Right Right");
    run.editor.frontend.onPoll = [&](const Framebuffer&) {
        if (run.editor.frontend.keysHanded() == 3) requestTermination(SIGTERM);
    };
    {
        RecoveryFolder copies(dir.path() / "state", dir.path(), run.fs);
        UnsavedWork unsaved(copies, [] { return std::int64_t{1}; });
        StartOptions options;
        options.noTitle = true;
        EXPECT_THROW(runEditor(run.editor.ed, options, &unsaved), TerminationRequested);
        requestTermination(0);
        unsaved.flush(run.editor.ed);
    }
    EditorRun next(dir, 200, "Enter");
    EXPECT_TRUE(next.go(dir) == workOf(run.editor.ed));
    EXPECT_NE(workOf(run.editor.ed).buffers.cell(1, 3, 1), 0);
}

TEST(UnsavedWork, ATerminationBeforeEditingBeganKeepsNothing) {
    // On the title, and at the question with an ended editor's copy offered:
    // no copy of an empty editor is written, and the one offered stays.
    for (const bool atTheQuestion : {false, true}) {
        TempDir dir;
        if (atTheQuestion) EditorRun(dir, 100, "Enter Right Esc Enter").go(dir);
        EditorRun run(dir, 200, "idle:5 Enter");
        run.editor.frontend.onPoll = [&](const Framebuffer&) { requestTermination(SIGINT); };
        RecoveryFolder copies(dir.path() / "state", dir.path(), run.fs);
        UnsavedWork unsaved(copies, [] { return std::int64_t{1}; });
        StartOptions options;
        options.noTitle = atTheQuestion;
        EXPECT_THROW(runEditor(run.editor.ed, options, &unsaved), TerminationRequested);
        requestTermination(0);
        unsaved.flush(run.editor.ed);
        EXPECT_EQ(copiesIn(dir), atTheQuestion ? 1u : 0u) << (atTheQuestion ? "at the question" : "on the title");
    }
}

TEST(UnsavedWork, ADamagedCopyIsSetAsideSaidAndNotOffered) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "state");
    testing::put(dir.path() / "state", shapeFolderKey(dir.path()) + ".100-classroom.copy", "not a copy");
    EditorRun run(dir, 200, "Space");
    RecoveryFolder copies(dir.path() / "state", dir.path(), run.fs);
    UnsavedWork unsaved(copies, [] { return std::int64_t{1}; });
    StartOptions options;
    options.noTitle = true;
    bool said = false;
    run.editor.frontend.onPoll = [&](const Framebuffer& fb) {
        // The error form of the message box: red inside a light red frame.
        said = said || (run.editor.frontend.keysHanded() == 0 && fb.at(115, 220) == 4);
    };
    ScriptedEditor::untilTheScriptEnds([&] { runEditor(run.editor.ed, options, &unsaved); });
    EXPECT_TRUE(said);
    ASSERT_EQ(unsaved.setAside().size(), 1u);
    EXPECT_NE(unsaved.setAside()[0].find("it is not a recovery copy"), std::string::npos);
    EXPECT_EQ(testing::listing(dir.path() / "state").count(shapeFolderKey(dir.path()) + ".100-classroom.copy.refused"),
              1u);
}

TEST(UnsavedWork, WorkThatCannotBeKeptIsSaidOnceAndAgainAtTheQuit) {
    // Each change after the first waits out the interval, so that each is
    // written; the Space after Enter and after Esc takes a box away, or does
    // nothing (the question waits for Enter).
    const std::string keys = "Enter Space Right wait:3 Right wait:3 Right Esc Space Enter";
    struct Case {
        const char* what;
        int fullFromCopy;     // 0: never full
        bool freedAtTheQuit;  // room is made before Esc
        int boxes;
    };
    for (const Case& c : {Case{"written well", 0, false, 0},
                          Case{"a folder that refuses from the start", 1, false, 2},
                          Case{"a disk full after the first copy", 2, false, 2},
                          Case{"room made before the quit", 1, true, 1}}) {
        TempDir dir;
        EditorRun run(dir, 100, keys);
        run.fs.fullFromCopy = c.fullFromCopy;
        int boxes = 0;
        bool red = false;
        run.editor.frontend.onPoll = [&](const Framebuffer& fb) {
            if (c.freedAtTheQuit && run.editor.frontend.keysHanded() == 5) run.fs.fullFromCopy = 0;
            // The error form of the message box: red inside a light red frame.
            const bool now = fb.at(115, 220) == 4;
            boxes += now && !red;
            red = now;
        };
        run.go(dir);
        EXPECT_EQ(boxes, c.boxes) << c.what;
        EXPECT_EQ(run.editor.screen.mode(), 0) << c.what << ": the quit was answered";
    }
}

}  // namespace
}  // namespace tessaro
