/*
 * Checks replacement from two sides: what is left on the disk when a system call fails, and which
 * kinds of path may be written at all. The first test counts the calls of an undisturbed run, then
 * repeats the run once for each of them with that call failing. The second sets up files, a
 * folder, a pipe and links in one directory, writes to each in turn and looks at the outcome at
 * the end.
 */
#include "disk/replacing_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/device/faulty_file_system.h"
#include "tests/support/device/file_fixtures.h"

namespace tessaro {
namespace {

using testing::Call;
using testing::FaultyFileSystem;
using testing::Listing;
using testing::TempDir;

std::vector<uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// A file that cannot be opened reads as "", the same as an empty one, so callers compare with text
// that is not empty.
std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every call of a replacement that fails leaves the old file whole and no
// temporary file behind; one that succeeds leaves the new content alone,
// and syncs the folder after the rename.
TEST(ReplacingFile, AFailingCallLeavesTheOldFileWholeAndNothingElse) {
    const std::vector<uint8_t> content = bytesOf(std::string(5000, 'n'));
    FaultyFileSystem counting;
    {
        TempDir dir;
        testing::make(dir.path(), {{"SHOT.PNG", "old"}});
        // This run has no failure set; its counts tell the loops below how many times each call is
        // made.
        ASSERT_EQ(replaceFile(counting, dir.path() / "SHOT.PNG", content), 0);
        EXPECT_EQ(testing::listing(dir.path()), (Listing{{"SHOT.PNG", std::string(5000, 'n')}}));
        EXPECT_EQ(counting.count(Call::SyncDirectory), 1);
    }
    int failures = 0;
    for (const Call call : testing::kAllCalls) {
        // A call the undisturbed run never made has a count of 0 and gets no pass.
        for (int k = 1; k <= counting.count(call); ++k) {
            if (call == Call::SyncDirectory) continue;  // after the rename: the new file is in place
            SCOPED_TRACE(std::string(testing::callName(call)) + " " + std::to_string(k));
            TempDir dir;
            testing::make(dir.path(), {{"SHOT.PNG", "old"}});
            FaultyFileSystem faulty;
            // The k-th call of this kind fails, in a fresh folder with a fresh file system, so no
            // pass sees what another left.
            faulty.failAt(call, k, ENOSPC);
            EXPECT_EQ(replaceFile(faulty, dir.path() / "SHOT.PNG", content), ENOSPC);
            // The listing includes hidden names, so a leftover temporary file would show up here
            // as a second entry.
            EXPECT_EQ(testing::listing(dir.path()), (Listing{{"SHOT.PNG", "old"}}));
            ++failures;
        }
    }
    // Guards against loops that ran too few passes, or none, and so proved nothing.
    EXPECT_GE(failures, 4);
}

// A file named by the user is written only where a regular file may stand.
TEST(ReplacingFile, NamedFilesAreOnlyRegularFiles) {
    TempDir dir;
    const auto at = [&](const std::string& name) { return dir.path() / name; };
    testing::make(dir.path(), {{"old.txt", "old"}, {"real.txt", "real"}});
    std::filesystem::create_directory(at("folder"));
    ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
    // The link targets are relative, so they are resolved from the folder the links lie in.
    std::filesystem::create_symlink("real.txt", at("link.txt"));
    std::filesystem::create_symlink("missing.txt", at("dangling.txt"));
    std::filesystem::create_symlink("folder", at("link-to-folder"));
    PosixFileSystem fs;
    const std::vector<uint8_t> bytes = bytesOf("new");
    struct Case {
        std::string name;
        bool written;
    };
    // "folder" is refused for its type, "folder/" already for its empty file name.
    for (const Case& c : {Case{"fresh.txt", true},
                          Case{"old.txt", true},
                          Case{"link.txt", true},
                          Case{"folder", false},
                          Case{"pipe", false},
                          Case{"dangling.txt", false},
                          Case{"link-to-folder", false},
                          Case{"folder/", false}}) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> why = replaceNamedFile(fs, at(c.name), bytes);
        EXPECT_EQ(!why.has_value(), c.written) << why.value_or("");
    }
    EXPECT_EQ(contents(at("fresh.txt")), "new");
    EXPECT_EQ(contents(at("old.txt")), "new");
    EXPECT_EQ(contents(at("real.txt")), "new") << "the link's file is replaced";
    EXPECT_TRUE(std::filesystem::is_symlink(at("link.txt")));
    EXPECT_TRUE(std::filesystem::is_directory(at("folder")));
    // A write through the dangling link would have created this file.
    EXPECT_FALSE(std::filesystem::exists(at("missing.txt")));
    // Only names are read, since opening the pipe to read it would wait for a writer. rfind with
    // position 0 gives 0 just for a name that starts with a dot.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_NE(entry.path().filename().string().rfind('.', 0), 0u) << "a temporary file was left";
}

}  // namespace
}  // namespace tessaro
