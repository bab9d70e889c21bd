/*
 * Checks name lookups first on a listing built by hand, then through a FileLayer over real
 * temporary folders. A file system that counts calls and can fail a chosen one shows how often the
 * disk is touched and stands in for a file that vanishes between listing and opening.
 */
#include "disk/name_listing.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "disk/error_numbers.h"
#include "disk/file_layer.h"
#include "tests/support/device/faulty_file_system.h"
#include "tests/support/device/file_fixtures.h"

namespace tessaro {
namespace {

using namespace tessaro::testing;

TEST(NameListing, FindsTheSpellingOnTheDiskAsOpeningDoes) {
    // The last two names are refused by the name rules, one for its empty base and one for its
    // blank, so they never enter the listing.
    const NameListing listing({"ship0.VGA", "SHIP.BAS", "ship.bas", "Ship.Bas", ".SHIP.BAS.1.tmp", "no name.txt"});
    EXPECT_EQ(listing.spellingOf("SHIP0.VGA"), "ship0.VGA");
    EXPECT_EQ(listing.spellingOf("ship.bas"), "ship.bas");  // the exact spelling
    EXPECT_EQ(listing.spellingOf("sHIP.BAS"), "SHIP.BAS");  // else the first in byte order
    EXPECT_EQ(listing.spellingOf("SHIP1.VGA"), std::nullopt);
    EXPECT_EQ(listing.spellingOf("SHIP"), std::nullopt);
}

// The search for a free numbered name: one listing, and only the names the
// listing has are opened.
TEST(NameListing, TenThousandLookupsListTheFolderOnce) {
    TempDir dir;
    make(dir.path(), {{"ship0.VGA", "data"}, {"SHIP1.VGA", ""}, {"Ship2.vga", "d"}, {"SHIP.BAS", "Rem"}});
    FaultyFileSystem counting;
    FileLayer layer(dir.path(), counting);
    const NameListing names = layer.listNames();
    int holding = 0;
    // The longest name, "SHIP9999.VGA", has a base of exactly eight characters, so no lookup fails
    // on its name.
    for (int k = 0; k < 10000; ++k) {
        const bool something = layer.holdsSomething(names, "SHIP" + std::to_string(k) + ".VGA");
        // SHIP1.VGA exists but is empty, which counts as holding nothing.
        EXPECT_EQ(something, k == 0 || k == 2) << k;
        holding += something;
    }
    EXPECT_EQ(holding, 2);
    EXPECT_EQ(counting.count(Call::List), 1);
    // Names 0, 1 and 2 are listed and opened. The other 9997 have no spelling and return before
    // any open.
    EXPECT_EQ(counting.count(Call::Open), 3);
    EXPECT_EQ(counting.count(Call::Close), 3);
    EXPECT_EQ(listing(dir.path()).size(), 4u);
    EXPECT_FALSE(layer.isOpen());
}

TEST(NameListing, HoldsSomethingRaisesWhatOpeningWould) {
    TempDir dir;
    make(dir.path(), {{"SHIP.VGA", "<dir>"}, {"FULL.VGA", "x"}});
    PosixFileSystem posix;
    FileLayer layer(dir.path(), posix);
    const NameListing names = layer.listNames();
    EXPECT_EQ(errorOf([&] { layer.holdsSomething(names, "ship.vga"); }), kPathFileAccess);
    // The extension after the first dot is ".VGA", four characters long.
    EXPECT_EQ(errorOf([&] { layer.holdsSomething(names, "SHIP..VGA"); }), kBadFileName);
    EXPECT_EQ(errorOf([&] { layer.holdsSomething(names, "A:SHIP.VGA"); }), kDiskNotReady);
    layer.openFile("OTHER.BAS", FileMode::Random);
    // The name is valid and listed, so the open channel alone causes the refusal. Once it is
    // closed, the same lookup succeeds.
    EXPECT_EQ(errorOf([&] { layer.holdsSomething(names, "FULL.VGA"); }), kFileAlreadyOpen);
    layer.closeFile();
    EXPECT_TRUE(layer.holdsSomething(names, "FULL.VGA"));

    FaultyFileSystem gone;  // removed since the listing
    // The file is still on disk; the first open is made to report ENOENT, and the lookup answers
    // false instead of throwing.
    gone.failAt(Call::Open, 1, ENOENT);
    FileLayer late(dir.path(), gone);
    EXPECT_FALSE(late.holdsSomething(names, "FULL.VGA"));

    TempDir missing;
    FileLayer nowhere(missing.path() / "gone", posix);
    EXPECT_EQ(errorOf([&] { nowhere.listNames(); }), kPathNotFound);
}

}  // namespace
}  // namespace tessaro
