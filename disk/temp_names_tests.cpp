#include "disk/temp_names.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "disk/error_numbers.h"
#include "disk/file_layer.h"
#include "tests/support/device/file_fixtures.h"

namespace tessaro {
namespace {

using namespace tessaro::testing;

// The id of a process that has ended and been reaped.
long endedProcess() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

// Leftovers of the old names, one for every count the old channel tried,
// no longer stand in the way, and the listing that meets them removes them.
TEST(TempNames, LeftoversOfTheOldNamesBlockNothingAndAreRemoved) {
    TempDir dir;
    for (int n = 0; n <= 100; ++n) put(dir.path(), ".SHIP.BAS." + std::to_string(n) + ".tmp", "killed save");
    put(dir.path(), ".ship.vga.7.tmp", "");
    PosixFileSystem posix;
    FileLayer layer(dir.path(), posix);
    layer.openFile("SHIP.BAS", FileMode::Output);
    layer.printLine("Rem");
    layer.closeFile();
    EXPECT_EQ(listing(dir.path()), (Listing{{"SHIP.BAS", "Rem\r\n"}}));
}

TEST(TempNames, OnlyFilesNoRunningEditorWillFinishAreRemoved) {
    TempDir dir;
    PosixFileSystem posix;
    const ProcessName me = posix.self();
    const pid_t running = ::fork();
    if (running == 0) {
        ::pause();
        ::_exit(0);
    }
    const long ended = endedProcess();
    struct Case {
        std::string name;
        bool removed;
    };
    const Case cases[] = {
        {tempName("SHIP.BAS", me, 3), false},
        {tempName("SHIP.BAS", {running, me.host}, 0), false},
        {tempName("SHIP.VGA", {ended, me.host}, 12), true},
        {tempName("SHIP.VGA", {ended, me.host + "-elsewhere"}, 12), false},  // two pupils, one folder
        {".SHIP.BAS.12.tmp", true},
        {".A.0.tmp", true},
        // Hidden files of other kinds.
        {".SHIP.BAS.tmp", false},
        {".SHIP.BAS.1x.tmp", false},
        {".SH IP.BAS.1.tmp", false},
        {".SHIP.BAS.12", false},
        {"SHIP.BAS.12.tmp", false},
        {".SHIP.BAS.99999999999-1-" + me.host + ".tmp", false},
        {".SHIP.BAS.0-1-" + me.host + ".tmp", false},  // 0 names no process of its own
        {".profile", false},
    };
    Listing expected{{"SHIP.BAS", "kept"}};
    put(dir.path(), "SHIP.BAS", "kept");
    for (const Case& c : cases) {
        put(dir.path(), c.name, "x");
        if (!c.removed) expected[c.name] = "x";
    }
    FileLayer layer(dir.path(), posix);
    layer.listNames();
    EXPECT_EQ(listing(dir.path()), expected);

    ::kill(running, SIGKILL);
    ::waitpid(running, nullptr, 0);
    layer.listNames();
    EXPECT_EQ(listing(dir.path()).count(tempName("SHIP.BAS", {running, me.host}, 0)), 0u) << "its process ended";
}

// Another channel writing under the same name, here of a second editor in
// this process, keeps its temporary file through the listings of the first.
TEST(TempNames, TwoWritersOfOneNameNeitherStopNorHarmEachOther) {
    TempDir dir;
    PosixFileSystem posix;
    FileLayer first(dir.path(), posix);
    FileLayer second(dir.path(), posix);
    first.openFile("SHIP.BAS", FileMode::Output);
    first.printLine("first");
    second.openFile("SHIP.BAS", FileMode::Output);  // the same count, taken: the next one
    second.printLine("second");
    first.closeFile();
    EXPECT_EQ(listing(dir.path()).size(), 2u) << "the second's temporary file stays";
    second.closeFile();
    EXPECT_EQ(listing(dir.path()), (Listing{{"SHIP.BAS", "second\r\n"}}));
}

// A file system on which the first names tried for a new file are taken.
struct Crowded : PosixFileSystem {
    explicit Crowded(int names) : taken(names) {}
    int taken;
    int open(const std::filesystem::path& p, OpenIntent intent, int& fd) override {
        if (intent == OpenIntent::CreateNew && taken > 0) {
            --taken;
            return EEXIST;
        }
        return PosixFileSystem::open(p, intent, fd);
    }
};

// Thousands of names taken, by whatever made them, never make a save fail.
TEST(TempNames, ThousandsOfNamesTakenAreSkipped) {
    TempDir dir;
    Crowded crowded(5000);
    FileLayer layer(dir.path(), crowded);
    layer.openFile("SHIP.VGA", FileMode::Random, 2);
    layer.writeRecord(bytes("ok"));
    layer.closeFile();
    EXPECT_EQ(crowded.taken, 0);
    EXPECT_EQ(listing(dir.path()), (Listing{{"SHIP.VGA", "ok"}}));
}

// A folder that answers every new name with "taken" (a path the system reads
// otherwise than given, say) ends the search: the write fails as any write
// the system refuses ("Disk not ready"), and nothing is left in the folder.
TEST(TempNames, AFolderThatTakesEveryNameEndsTheSearch) {
    constexpr int kEndless = 10'000'000;
    TempDir dir;
    Crowded crowded(kEndless);
    ReplacingFile file;
    EXPECT_EQ(file.create(crowded, dir.path() / "SHIP.BAS"), EEXIST);
    EXPECT_FALSE(file.exists());
    EXPECT_GT(crowded.taken, kEndless - 100'000) << "gave up after a bounded number of names";

    Crowded layerFs(kEndless);
    FileLayer layer(dir.path(), layerFs);
    EXPECT_EQ(errorOf([&] { layer.openFile("SHIP.BAS", FileMode::Output); }), kDiskNotReady);
    EXPECT_FALSE(layer.isOpen());
    EXPECT_TRUE(listing(dir.path()).empty());
}

}  // namespace
}  // namespace tessaro
