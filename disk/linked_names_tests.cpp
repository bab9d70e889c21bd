#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "disk/error_numbers.h"
#include "disk/file_layer.h"
#include "tests/support/device/file_fixtures.h"

namespace tessaro {
namespace {

namespace stdfs = std::filesystem;
using testing::bytes;
using testing::errorOf;
using testing::TempDir;

// Everything under root: a file's content, "<dir>" for a folder and
// "-> where" for a symbolic link, by the path from root.
std::map<std::string, std::string> tree(const stdfs::path& root) {
    std::map<std::string, std::string> found;
    for (const stdfs::directory_entry& entry : stdfs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().lexically_relative(root).string();
        if (entry.is_symlink()) {
            found[name] = "-> " + stdfs::read_symlink(entry.path()).string();
        } else if (entry.is_directory()) {
            found[name] = "<dir>";
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            found[name] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        }
    }
    return found;
}

// The ways a shape file is written: the save's check, a whole new file, a
// block appended, records written, and a file held and committed.
struct Write {
    const char* how;
    std::function<void(FileLayer&)> run;
    std::string content;  // of the file written, from "old"
};

const std::vector<Write>& writes() {
    static const std::vector<Write> all{
        {"check", [](FileLayer& f) { f.checkWritable("SHIP.BAS"); }, "old"},
        {"output",
         [](FileLayer& f) {
             f.openFile("SHIP.BAS", FileMode::Output);
             f.printLine("new");
             f.closeFile();
         },
         "new\r\n"},
        {"append",
         [](FileLayer& f) {
             f.openFile("ship.bas", FileMode::Append);
             f.printLine("end");
             f.closeFile();
         },
         "oldend\r\n"},
        {"records",
         [](FileLayer& f) {
             f.openFile("SHIP.BAS", FileMode::Random, 2);
             f.writeRecord(bytes("OK"));
             f.closeFile();
         },
         "OKd"},
        {"held",
         [](FileLayer& f) {
             f.checkWritable("SHIP.BAS");
             f.openFile("SHIP.BAS", FileMode::Output);
             f.printLine("held");
             f.holdFile();
             f.commitHeld();
         },
         "held\r\n"},
    };
    return all;
}

// A shape file's name that is a symbolic link keeps its link. A write goes
// through to the regular file the link leads to when that file lies in the
// shape folder itself under a name the channel accepts, so that a link can
// make the editor write no file it could not have been asked for by name;
// any other link (out of the folder, into a folder below it, to a hidden or
// other name, to nothing, to a folder, in a loop) is refused as a name
// taken by what is no shape file, and nothing anywhere changes.
TEST(LinkedNames, AWriteGoesThroughToAShapeFileInTheFolderOrIsRefused) {
    struct Case {
        std::string leadsTo;
        std::string written;  // the file of the folder written through the link, "" when refused
    };
    const std::vector<Case> cases{
        {"REAL.BAS", "REAL.BAS"},
        {"../shapes/REAL.BAS", "REAL.BAS"},
        {"CHAIN.BAS", "REAL.BAS"},  // a link to a link to REAL.BAS
        {"../elsewhere/OUT.BAS", ""},
        {"ABSOLUTE", ""},  // the absolute path of elsewhere/OUT.BAS
        {"sub/X.BAS", ""},
        {".hidden", ""},
        {"real.bas.old", ""},
        {"MISSING.BAS", ""},
        {"sub", ""},
        {"SHIP.BAS", ""},  // itself
    };
    for (const Case& c : cases) {
        for (const Write& w : writes()) {
            SCOPED_TRACE(c.leadsTo + ", " + w.how);
            TempDir root;
            const stdfs::path folder = root.path() / "shapes";
            testing::make(root.path(), {{"shapes", "<dir>"}, {"elsewhere", "<dir>"}});
            testing::make(folder, {{"REAL.BAS", "old"}, {"sub", "<dir>"}, {".hidden", "old"}, {"real.bas.old", "old"}});
            testing::make(folder / "sub", {{"X.BAS", "old"}});
            testing::make(root.path() / "elsewhere", {{"OUT.BAS", "old"}});
            stdfs::create_symlink("REAL.BAS", folder / "CHAIN.BAS");
            stdfs::create_symlink(
                c.leadsTo == "ABSOLUTE" ? root.path() / "elsewhere" / "OUT.BAS" : stdfs::path(c.leadsTo),
                folder / "SHIP.BAS");
            std::map<std::string, std::string> expected = tree(root.path());

            PosixFileSystem posix;
            FileLayer files(folder, posix);
            const int error = errorOf([&] { w.run(files); });
            EXPECT_FALSE(files.isOpen());
            if (c.written.empty()) {
                EXPECT_EQ(error, kPathFileAccess);
            } else {
                EXPECT_EQ(error, 0);
                expected["shapes/" + c.written] = w.content;
            }
            EXPECT_EQ(tree(root.path()), expected);
        }
    }
}

// The shape folder named through a link, and a link given by its absolute
// path inside it, are the same folder: the write goes through.
TEST(LinkedNames, AFolderNamedThroughALinkIsTheSameFolder) {
    TempDir root;
    const stdfs::path folder = root.path() / "shapes";
    testing::make(root.path(), {{"shapes", "<dir>"}});
    testing::make(folder, {{"REAL.BAS", "old"}});
    stdfs::create_symlink(folder / "REAL.BAS", folder / "SHIP.BAS");
    stdfs::create_symlink("shapes", root.path() / "via");
    PosixFileSystem posix;
    for (const Write& w : writes()) {
        SCOPED_TRACE(w.how);
        testing::put(folder, "REAL.BAS", "old");
        FileLayer files(root.path() / "via", posix);
        EXPECT_EQ(errorOf([&] { w.run(files); }), 0);
        EXPECT_EQ(tree(folder),
                  (std::map<std::string, std::string>{{"REAL.BAS", w.content},
                                                      {"SHIP.BAS", "-> " + (folder / "REAL.BAS").string()}}));
    }
}

// A data file is never overwritten when it holds something: a link to a
// file with something in it holds that, and a link to nothing holds
// nothing, but no write replaces it.
TEST(LinkedNames, WhatALinkHolds) {
    TempDir dir;
    testing::make(dir.path(), {{"REAL.VGA", "data"}, {"EMPTY.VGA", ""}});
    stdfs::create_symlink("REAL.VGA", dir.path() / "SHIP.VGA");
    stdfs::create_symlink("EMPTY.VGA", dir.path() / "BOAT.VGA");
    stdfs::create_symlink("MISSING.VGA", dir.path() / "KITE.VGA");
    PosixFileSystem posix;
    FileLayer files(dir.path(), posix);
    const NameListing listing = files.listNames();
    EXPECT_TRUE(files.holdsSomething(listing, "SHIP.VGA"));
    EXPECT_FALSE(files.holdsSomething(listing, "BOAT.VGA"));
    EXPECT_FALSE(files.holdsSomething(listing, "KITE.VGA"));
    EXPECT_EQ(errorOf([&] { files.checkWritable("BOAT.VGA"); }), 0);
    EXPECT_EQ(errorOf([&] { files.checkWritable("KITE.VGA"); }), kPathFileAccess);
    EXPECT_EQ(stdfs::read_symlink(dir.path() / "KITE.VGA"), "MISSING.VGA");
    EXPECT_FALSE(stdfs::exists(dir.path() / "MISSING.VGA"));
}

}  // namespace
}  // namespace tessaro
