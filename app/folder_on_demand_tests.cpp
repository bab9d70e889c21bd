#include "app/folder_on_demand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "context/editor_context.h"
#include "disk/error_numbers.h"
#include "disk/file_layer.h"
#include "tests/support/device/file_fixtures.h"
#include "tests/support/scripted_editor.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;
using testing::errorOf;
using testing::Listing;
using testing::listing;
using testing::TempDir;

void writeFile(FileLayer& files, const std::string& name, const std::string& line) {
    files.checkWritable(name);
    files.openFile(name, FileMode::Output);
    files.printLine(line);
    files.closeFile();
}

// Nothing is made by looking: the missing folder lists as empty and its
// files as missing, as a fresh folder's would.
TEST(FolderOnDemand, AMissingFolderListsAsEmptyAndIsNotMade) {
    TempDir home;
    const fs::path folder = home.path() / "Documents" / "Tessaro";
    PosixFileSystem system;
    FolderOnDemand onDemand(folder, system);
    FileLayer files(folder, onDemand);
    EXPECT_EQ(errorOf([&] { EXPECT_FALSE(files.holdsSomething(files.listNames(), "SHIP.VGA")); }), 0);
    EXPECT_EQ(errorOf([&] { files.openFile("SHIP.VGA", FileMode::Random, 2); }), 0);
    EXPECT_EQ(files.readRecord(), testing::bytes(std::string(2, '\0')));
    files.closeFile();
    EXPECT_FALSE(fs::exists(home.path() / "Documents")) << "a load made the folder";
}

// A folder whose path holds a NUL byte is never made: the system would take
// ".../ab" for it, and every save there would find its new names taken.
TEST(FolderOnDemand, AFolderWithANulByteIsRefusedAndNothingIsMade) {
    using namespace std::string_literals;
    TempDir home;
    testing::make(home.path(), {{"ab", "<dir>"}});
    const fs::path folder = home.path() / "ab\0cd"s / "Tessaro";
    PosixFileSystem system;
    FolderOnDemand onDemand(folder, system);
    FileLayer files(folder, onDemand);
    for (int save = 1; save <= 2; ++save)
        EXPECT_EQ(errorOf([&] { writeFile(files, "SHIP.BAS", "10 REM"); }), kBadFileName) << "save " << save;
    EXPECT_EQ(listing(home.path()), (Listing{{"ab", "<dir>"}}));
    EXPECT_TRUE(listing(home.path() / "ab").empty());
}

TEST(FolderOnDemand, TheFirstSaveMakesTheFolderAndTheFoldersAboveIt) {
    TempDir home;
    const fs::path folder = home.path() / "Documents" / "Tessaro";
    PosixFileSystem system;
    FolderOnDemand onDemand(folder, system);
    FileLayer files(folder, onDemand);
    writeFile(files, "SHIP.BAS", "10 REM");
    EXPECT_EQ(listing(folder), (Listing{{"SHIP.BAS", "10 REM\r\n"}}));
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::owner_all, fs::perms::owner_all);

    // Removed while the editor runs, it is made again by the next save.
    fs::remove_all(folder);
    EXPECT_EQ(errorOf([&] { files.listNames(); }), 0);
    writeFile(files, "BOAT.BAS", "20 REM");
    EXPECT_EQ(listing(folder), (Listing{{"BOAT.BAS", "20 REM\r\n"}}));
}

// Without the check before it, the new file itself makes the folder.
TEST(FolderOnDemand, ANewFileMakesTheFolder) {
    TempDir home;
    const fs::path folder = home.path() / "Tessaro";
    PosixFileSystem system;
    FolderOnDemand onDemand(folder, system);
    FileLayer files(folder, onDemand);
    files.openFile("SHIP.BAS", FileMode::Output);
    files.printLine("10 REM");
    files.closeFile();
    EXPECT_EQ(listing(folder), (Listing{{"SHIP.BAS", "10 REM\r\n"}}));
}

// A folder that cannot be made gives the save the system's error, and only
// the shape folder is made on demand: any other missing folder is missing.
TEST(FolderOnDemand, AFolderThatCannotBeMadeFailsTheSave) {
    TempDir home;
    testing::put(home.path(), "Documents", "a file where the folder should be");
    const fs::path folder = home.path() / "Documents" / "Tessaro";
    PosixFileSystem system;
    FolderOnDemand onDemand(folder, system);
    FileLayer files(folder, onDemand);
    EXPECT_NE(errorOf([&] { files.checkWritable("SHIP.BAS"); }), 0);
    EXPECT_NE(errorOf([&] { files.openFile("SHIP.BAS", FileMode::Output); }), 0);
    EXPECT_EQ(listing(home.path()), (Listing{{"Documents", "a file where the folder should be"}}));

    FileLayer elsewhere(home.path() / "Other", onDemand);
    EXPECT_EQ(errorOf([&] { elsewhere.listNames(); }), kPathNotFound);
    EXPECT_EQ(errorOf([&] { elsewhere.checkWritable("SHIP.BAS"); }), kPathNotFound);
    EXPECT_FALSE(fs::exists(home.path() / "Other"));
}

// The editor with its files on demand: a load before any save finds no file
// and makes nothing; the save makes the folder with both files.
TEST(FolderOnDemand, TheEditorSavesIntoAFolderMadeForIt) {
    TempDir home;
    const fs::path folder = home.path() / "Documents" / "Tessaro";
    PosixFileSystem system;
    FolderOnDemand onDemand(folder, system);
    testing::ScriptedEditor loading("L Enter \"ship\" Enter");
    loading.ed.keepFilesIn(folder, onDemand);
    loading.open();
    loading.loop();
    EXPECT_FALSE(fs::exists(home.path() / "Documents"));

    testing::ScriptedEditor saving("Enter Right S Enter \"ship\" Enter");
    saving.ed.keepFilesIn(folder, onDemand);
    saving.open();
    saving.loop();
    ASSERT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(fs::file_size(folder / "SHIP.VGA"), 672u);
    EXPECT_TRUE(fs::exists(folder / "SHIP.BAS"));
}

}  // namespace
}  // namespace tessaro
