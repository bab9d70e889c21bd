#include "app/web/page_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "disk/file_layer.h"
#include "files/exchange/png_exchange.h"
#include "tests/support/device/faulty_file_system.h"
#include "tests/support/device/file_fixtures.h"

namespace tessaro {
namespace {

using testing::Call;
using testing::FaultyFileSystem;
using testing::Listing;
using testing::listing;
using testing::TempDir;

TEST(PageFiles, AChosenFilesNameGivesTheShapesName) {
    struct Case {
        const char* fileName;
        ChosenKind kind;
        const char* stored;
    };
    const Case cases[] = {
        {"ship.vga", ChosenKind::DataFile, "SHIP.VGA"},
        {"SHIP.VGA", ChosenKind::DataFile, "SHIP.VGA"},
        {"rocket.bas", ChosenKind::ProgramFile, "ROCKET.BAS"},
        {"ship (1).VGA", ChosenKind::DataFile, "SHIP1.VGA"},
        {"my-space ship 2024.png", ChosenKind::Picture, "MYSPACES.VGA"},
        {"a.b.png", ChosenKind::Picture, "AB.VGA"},
    };
    for (const Case& c : cases) {
        const ChosenFile f = chosenFile(c.fileName);
        EXPECT_EQ(f.kind, c.kind) << c.fileName;
        EXPECT_EQ(f.storedName(), c.stored) << c.fileName;
    }
    for (const char* refused : {"ship.txt", "ship", "(-).vga", ".vga", "\xc3\xa9\xc3\xa9.png"})
        EXPECT_THROW(chosenFile(refused), ExchangeRefused) << refused;
    // Letters outside ASCII are left out of the name.
    EXPECT_EQ(chosenFile("\xc3\xa9t\xc3\xa9s.png").base, "TS");
}

TEST(PageFiles, LoadKeysAreTheLoadCommandAsTyped) {
    const std::vector<std::string> expected{"L", "\r", "S", "H", "I", "P", "\r"};
    EXPECT_EQ(loadKeys("SHIP"), expected);
}

TEST(PageFiles, AStoredFileIsWholeOrTheOldOneStays) {
    TempDir dir;
    PosixFileSystem fs;
    FileLayer files(dir.path(), fs);
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    EXPECT_FALSE(isStored(files, chosenFile("ship.vga")));
    EXPECT_EQ(storeChosenFile(files, fs, dir.path(), chosenFile("ship.vga"), bytes), "");
    const Listing stored{{"SHIP.VGA", "\x01\x02\x03"}};
    EXPECT_EQ(listing(dir.path()), stored);
    EXPECT_TRUE(isStored(files, chosenFile("Ship.VGA")));

    FaultyFileSystem full;
    full.failAt(Call::Write, 1, ENOSPC);
    const std::string refused =
        storeChosenFile(files, full, dir.path(), chosenFile("ship.vga"), std::vector<std::uint8_t>{9});
    EXPECT_EQ(refused, "SHIP.VGA was not stored: Disk full");
    EXPECT_EQ(listing(dir.path()), stored);
}

TEST(PageFiles, AFileStoredAgainReplacesTheOneOfItsNameInAnyCase) {
    TempDir dir;
    testing::put(dir.path(), "rocket.vga", "old");
    PosixFileSystem fs;
    FileLayer files(dir.path(), fs);
    EXPECT_TRUE(isStored(files, chosenFile("ROCKET.VGA")));
    EXPECT_EQ(storeChosenFile(files, fs, dir.path(), chosenFile("ROCKET.VGA"), std::vector<std::uint8_t>{'n'}), "");
    const Listing replaced{{"rocket.vga", "n"}};
    EXPECT_EQ(listing(dir.path()), replaced);
}

TEST(PageFiles, APictureBecomesAStoredShapeAndComesBackAsOne) {
    TempDir dir;
    PosixFileSystem fs;
    FileLayer files(dir.path(), fs);
    DecodedPicture picture;
    picture.width = 12;
    picture.height = 10;
    picture.rgba.assign(12 * 10 * 4, 0);
    for (std::size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
    // One white pixel at (2, 1).
    for (int k = 0; k < 3; ++k) picture.rgba[(1 * 12 + 2) * 4 + k] = 255;
    ASSERT_EQ(importPicture(files, "DOT", picture, 12), "");
    const IndexedImage back = storedShapePicture(files, "DOT", 1);
    ASSERT_EQ(back.width, 12);
    ASSERT_EQ(back.height, 10);
    EXPECT_EQ(back.pixels[1 * 12 + 2], 15);
    EXPECT_EQ(back.pixels[0], 0);

    EXPECT_NE(importPicture(files, "DOT", picture, 12), "") << "an existing shape is never overwritten";
    picture.width = 90;
    EXPECT_NE(importPicture(files, "WIDE", picture, 12), "");
    EXPECT_THROW(storedShapePicture(files, "NONE", 1), ExchangeRefused);
}

}  // namespace
}  // namespace tessaro
