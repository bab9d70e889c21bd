#include <gtest/gtest.h>

#include <string>

#include "disk/file_layer.h"
#include "tests/support/device/faulty_file_system.h"
#include "tests/support/device/file_fixtures.h"

namespace tessaro {
namespace {

using namespace tessaro::testing;

TEST(OneListing, AStretchListsTheFolderOnceUntilANameIsPublished) {
    TempDir dir;
    put(dir.path(), "ship.bas", "old");
    FaultyFileSystem fs;
    FileLayer files(dir.path(), fs);
    {
        const FileLayer::OneListing once(files);
        files.checkWritable("SHIP.BAS");
        files.checkWritable("SHIP.VGA");
        files.openFile("SHIP.BAS", FileMode::Append);
        files.printLine("block");
        files.holdFile();
        files.openFile("SHIP.VGA", FileMode::Random, 2);
        files.writeRecord(bytes("ab"));
        files.holdFile();
        EXPECT_EQ(fs.count(Call::List), 1);
        files.commitHeld();
        // Published names are seen at once.
        EXPECT_TRUE(files.listNames().spellingOf("SHIP.VGA").has_value());
        EXPECT_EQ(fs.count(Call::List), 2);
    }
    // The appended block went to the file as it is spelt.
    EXPECT_EQ(listing(dir.path()).at("ship.bas"), "oldblock\r\n");
    // Outside a stretch every lookup lists the folder afresh: another
    // program may change it while the editor waits for the user.
    files.listNames();
    put(dir.path(), "ROCKET.VGA", "x");
    EXPECT_TRUE(files.listNames().spellingOf("ROCKET.VGA").has_value());
    EXPECT_EQ(fs.count(Call::List), 4);
}

}  // namespace
}  // namespace tessaro
