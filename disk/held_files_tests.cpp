#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "disk/error_numbers.h"
#include "disk/file_layer.h"
#include "tests/support/device/faulty_file_system.h"
#include "tests/support/device/file_fixtures.h"
#include "tests/support/device/unprivileged_run.h"

namespace tessaro {
namespace {

using namespace tessaro::testing;

// The files of a save: a block added to the program file or a new one,
// and a new data file.
void holdSave(FileLayer& l, const std::string& program) {
    l.openFile(program, FileMode::Append);
    l.printLine("block");
    l.holdFile();
    l.openFile("SHIP.VGA", FileMode::Random, 2);
    l.writeRecord(bytes("ab"));
    l.holdFile();
}

// Names not hidden: what a pupil, or a lookup, sees in the folder.
Listing visible(const std::filesystem::path& dir) {
    Listing all = listing(dir);
    std::erase_if(all, [](const auto& entry) { return entry.first[0] == '.'; });
    return all;
}

TEST(HeldFiles, AppearTogetherOnlyWhenCommitted) {
    TempDir dir;
    make(dir.path(), {{"SHIP.BAS", "Rem\r\n"}});
    PosixFileSystem posix;
    FileLayer layer(dir.path(), posix);
    holdSave(layer, "SHIP.BAS");
    EXPECT_FALSE(layer.isOpen());
    EXPECT_EQ(visible(dir.path()), (Listing{{"SHIP.BAS", "Rem\r\n"}}));
    EXPECT_EQ(listing(dir.path()).size(), 3u);
    const NameListing names = layer.listNames();
    EXPECT_FALSE(layer.holdsSomething(names, "SHIP.VGA"));
    layer.openFile("SHIP.BAS", FileMode::Random, 5);  // reads what is published
    EXPECT_EQ(layer.fileLength(), 5u);
    layer.closeFile();

    layer.commitHeld();
    EXPECT_EQ(listing(dir.path()), (Listing{{"SHIP.BAS", "Rem\r\nblock\r\n"}, {"SHIP.VGA", "ab"}}));
    layer.commitHeld();  // nothing held: nothing to do
    layer.holdFile();    // nothing open: nothing to hold
    EXPECT_EQ(listing(dir.path()).size(), 2u);
}

// A rename that fails leaves every file as it was and nothing hidden behind,
// whichever of the two it is and whether the program file was there.
TEST(HeldFiles, AFailingRenameLeavesNeitherFileChanged) {
    struct Case {
        const char* what;
        Listing before;
        int failingRename;
        int error;
        int number;
    };
    const Case cases[] = {
        {"both new, second rename", {}, 2, EIO, kDiskNotReady},
        {"both new, first rename", {}, 1, ENOSPC, kDiskFull},
        {"block added, second rename", {{"SHIP.BAS", "Rem\r\n"}}, 2, EACCES, kWriteProtected},
        {"block added, first rename", {{"SHIP.BAS", "Rem\r\n"}}, 1, EROFS, kWriteProtected},
        {"empty program file, second rename", {{"SHIP.BAS", ""}}, 2, EIO, kDiskNotReady},
    };
    for (const Case& c : cases) {
        TempDir dir;
        make(dir.path(), c.before);
        FaultyFileSystem faulty;
        faulty.failAt(Call::Rename, c.failingRename, c.error);
        FileLayer layer(dir.path(), faulty);
        holdSave(layer, "SHIP.BAS");
        EXPECT_EQ(errorOf([&] { layer.commitHeld(); }), c.number) << c.what;
        // An empty file that stood at a target is there again, empty.
        EXPECT_EQ(listing(dir.path()), c.before) << c.what;
        layer.commitHeld();  // the failed commit holds nothing more
        EXPECT_EQ(listing(dir.path()), c.before) << c.what;
    }
}

TEST(HeldFiles, AreDroppedByCloseAllFilesTheDestructorAndAnError) {
    TempDir dir;
    make(dir.path(), {{"SHIP.BAS", "Rem\r\n"}});
    const Listing before = listing(dir.path());
    PosixFileSystem posix;
    {
        FileLayer layer(dir.path(), posix);
        holdSave(layer, "SHIP.BAS");
        layer.closeAllFiles();
        EXPECT_EQ(listing(dir.path()), before);
        layer.commitHeld();
        EXPECT_EQ(listing(dir.path()), before);

        holdSave(layer, "NEW.BAS");
        layer.dropHeld();
        EXPECT_EQ(listing(dir.path()), before);
        holdSave(layer, "SHIP.BAS");
    }
    EXPECT_EQ(listing(dir.path()), before);

    // A channel that fails while a file is held: the trap's closeAllFiles
    // then leaves nothing of the save.
    FaultyFileSystem faulty;
    faulty.failAt(Call::Write, 2, ENOSPC);
    FileLayer layer(dir.path(), faulty);
    EXPECT_EQ(errorOf([&] { holdSave(layer, "SHIP.BAS"); }), kDiskFull);
    EXPECT_FALSE(layer.isOpen());
    layer.closeAllFiles();
    EXPECT_EQ(listing(dir.path()), before);
}

// The probe before a save: the error a write would meet, and nothing made.
TEST(CheckWritable, RaisesWhatAWriteWouldAndCreatesNothing) {
    TempDir dir;
    make(dir.path(), {{"SHIP.BAS", "Rem"}, {"SHIP.VGA", "<dir>"}});
    const Listing before = listing(dir.path());
    PosixFileSystem posix;
    FileLayer layer(dir.path(), posix);
    struct Case {
        std::string name;
        int number;
    };
    const Case cases[] = {
        {"ship.bas", 0},
        {"NEW.VGA", 0},
        {"Ship.Vga", kPathFileAccess},
        {"SH IP", kBadFileName},
        {"B:SHIP.BAS", kDiskNotReady},
    };
    for (const Case& c : cases) EXPECT_EQ(errorOf([&] { layer.checkWritable(c.name); }), c.number) << c.name;
    layer.openFile("OTHER.BAS", FileMode::Output);  // an open channel stays as it is
    layer.printLine("x");
    layer.checkWritable("SHIP.BAS");
    layer.closeFile();
    EXPECT_EQ(listing(dir.path()).count("OTHER.BAS"), 1u);
    std::filesystem::remove(dir.path() / "OTHER.BAS");
    EXPECT_EQ(listing(dir.path()), before);

    FaultyFileSystem readOnly;
    readOnly.failAt(Call::ProbeCreate, 1, EROFS);
    FileLayer onReadOnly(dir.path(), readOnly);
    EXPECT_EQ(errorOf([&] { onReadOnly.checkWritable("NEW.VGA"); }), kWriteProtected);
    FileLayer nowhere(dir.path() / "gone", posix);
    EXPECT_EQ(errorOf([&] { nowhere.checkWritable("NEW.VGA"); }), kPathNotFound);
}

// Refusals only an unprivileged user meets.
TEST(CheckWritable, AReadOnlyFileOrFolderIsWriteProtected) {
    struct Case {
        const char* what;
        unsigned folderMode;
        unsigned fileMode;
        const char* name;
        int number;
    };
    const Case cases[] = {
        {"read-only file", 0777, 0444, "SHIP.BAS", kWriteProtected},
        {"read-only folder, file there", 0555, 0666, "SHIP.BAS", kWriteProtected},
        {"read-only folder, new file", 0555, 0666, "NEW.BAS", kWriteProtected},
        {"unreadable folder", 0333, 0666, "NEW.BAS", kPathFileAccess},
        {"writable", 0777, 0666, "SHIP.BAS", 0},
    };
    for (const Case& c : cases) {
        TempDir dir;
        put(dir.path(), "SHIP.BAS", "Rem");
        ::chmod((dir.path() / "SHIP.BAS").c_str(), c.fileMode);
        ::chmod(dir.path().c_str(), c.folderMode);
        const std::optional<int> result = asUnprivileged([&] {
            PosixFileSystem posix;
            FileLayer layer(dir.path(), posix);
            return errorOf([&] { layer.checkWritable(c.name); });
        });
        if (!result) GTEST_SKIP() << "no unprivileged user to run as";
        EXPECT_EQ(*result, c.number) << c.what;
        ::chmod(dir.path().c_str(), 0700);
        EXPECT_EQ(listing(dir.path()).size(), 1u) << c.what;
    }
}

// A pipe under the name: refused without waiting for a reader. (The folder
// is not read back through listing(), which would wait on the pipe.)
TEST(CheckWritable, APipeIsRefusedAtOnce) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir.path() / "PIPE.VGA").c_str(), 0666), 0);
    PosixFileSystem posix;
    FileLayer layer(dir.path(), posix);
    EXPECT_EQ(errorOf([&] { layer.checkWritable("pipe.vga"); }), kPathFileAccess);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

}  // namespace
}  // namespace tessaro
