/*
 * Drives CopySchedule with made-up times over a temporary folder whose file calls can be made to
 * fail, and reads the copy back from the disk. Kept wires the schedule to its folder and clock;
 * painted() makes works that differ in one cell, so its colour tells which work was written.
 */
#include "files/recovery/copy_schedule.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <variant>

#include "files/recovery/copy_folder.h"
#include "tests/support/device/faulty_file_system.h"
#include "tests/support/device/file_fixtures.h"

namespace tessaro {
namespace {

using namespace tessaro::testing;

// The schedule holds a reference to copies, and its clock reads wall at each call, so both are
// declared before it and a test can move wall forward midway. The interval is 2 seconds.
struct Kept {
    TempDir dir;
    FaultyFileSystem fs;
    RecoveryFolder copies{dir.path() / "state", dir.path(), fs};
    std::int64_t wall = 1000;
    CopySchedule schedule{copies, 2.0, [this] { return wall; }};

    // Counts renames: the tests rely on one for each copy written and none for a removal.
    int writes() const { return fs.count(Call::Rename); }
    // The copy on the disk, or nothing.
    std::optional<RecoveryCopy> copy() const {
        const Listing files = std::filesystem::exists(dir.path() / "state") ? listing(dir.path() / "state") : Listing{};
        const auto it = files.find(copies.ownCopy().filename().string());
        if (it == files.end()) return std::nullopt;
        const auto decoded = decodeRecoveryCopy(std::vector<std::uint8_t>(it->second.begin(), it->second.end()));
        // A file that does not decode counts as no copy, so a test that expects one fails on it.
        if (!std::holds_alternative<RecoveryCopy>(decoded)) return std::nullopt;
        return std::get<RecoveryCopy>(decoded);
    }
};

RecoveryCopy painted(int16_t colour) {
    RecoveryCopy work;
    work.buffers.cell(2, 3, 4) = colour;
    return work;
}

TEST(CopySchedule, AChangeIsKeptAtOnceThenAtMostOnceAnIntervalAndIdleWritesNothing) {
    Kept k;
    k.schedule.startFrom(RecoveryCopy{});
    EXPECT_FALSE(k.copy()) << "nothing unsaved at the start";
    // Equal to the work started from, so nothing is left pending and the idle poll has nothing to
    // write.
    k.schedule.afterCommand(RecoveryCopy{}, 0.0);
    k.schedule.idle(10.0);
    EXPECT_EQ(k.writes(), 0);

    k.schedule.afterCommand(painted(1), 20.0);
    ASSERT_TRUE(k.copy());
    EXPECT_EQ(k.copy()->buffers.cell(2, 3, 4), 1);
    EXPECT_TRUE(k.copy()->unsaved);
    EXPECT_EQ(k.copy()->writtenAt, 1000);
    k.wall = 1001;
    // The write at 20.0 starts the interval: 20.5 and 21.0 only replace the waiting work, 21.9 is
    // 1.9 seconds on and still early, and 22.0 is exactly 2.0, which is enough.
    k.schedule.afterCommand(painted(2), 20.5);
    k.schedule.afterCommand(painted(3), 21.0);
    k.schedule.idle(21.9);
    EXPECT_EQ(k.writes(), 1) << "changes within the interval wait";
    k.schedule.idle(22.0);
    EXPECT_EQ(k.writes(), 2);
    EXPECT_EQ(k.copy()->buffers.cell(2, 3, 4), 3) << "the latest work, never a step between";
    for (double t = 23; t < 60; t += 0.5) k.schedule.idle(t);
    k.schedule.afterCommand(painted(3), 60.0);
    EXPECT_EQ(k.writes(), 2) << "work that did not change is not written again";
}

TEST(CopySchedule, SavedWorkNeedsNoCopyAndAQuitKeepsWhatWaits) {
    Kept k;
    k.schedule.savedOrLoaded(RecoveryCopy{});
    k.schedule.afterCommand(painted(5), 0.0);
    ASSERT_TRUE(k.copy());
    k.schedule.savedOrLoaded(painted(5));
    EXPECT_FALSE(k.copy()) << "a save leaves nothing to recover";

    // The interval counts from the write at 0.0, as the save passes no time; at 0.5 the change
    // waits, and flush writes it regardless.
    k.schedule.afterCommand(painted(6), 0.5);
    EXPECT_FALSE(k.copy()) << "within the interval of the save";
    k.schedule.flush();
    ASSERT_TRUE(k.copy());
    EXPECT_EQ(k.copy()->buffers.cell(2, 3, 4), 6);

    // Undone back to the work as saved: nothing is unsaved again.
    k.schedule.afterCommand(painted(5), 10.0);
    EXPECT_FALSE(k.copy());
}

TEST(CopySchedule, WorkUndoneBackToTheCopyWithinTheIntervalLeavesTheCopyAsItIs) {
    Kept k;
    k.schedule.savedOrLoaded(RecoveryCopy{});
    k.schedule.afterCommand(painted(1), 0.0);
    k.schedule.afterCommand(painted(2), 0.5);
    // Undone within the interval: the work is the copy again, and the change
    // that waited must not come back at the next write.
    k.schedule.afterCommand(painted(1), 1.0);
    k.schedule.idle(5.0);
    k.schedule.flush();
    EXPECT_EQ(k.writes(), 1);
    ASSERT_TRUE(k.copy());
    EXPECT_EQ(k.copy()->buffers.cell(2, 3, 4), 1);
}

TEST(CopySchedule, AWriteThatFailsIsTriedAgainAndTheLastCopyStands) {
    Kept k;
    k.schedule.savedOrLoaded(RecoveryCopy{});
    k.schedule.afterCommand(painted(1), 0.0);
    k.fs.failAt(Call::Write, k.fs.count(Call::Write) + 1, ENOSPC);
    k.schedule.afterCommand(painted(2), 5.0);
    EXPECT_EQ(k.schedule.lastError(), ENOSPC);
    EXPECT_EQ(k.copy()->buffers.cell(2, 3, 4), 1);
    // The failed try at 5.0 restarted the interval, so 6.0 is too early and 7.0 tries again.
    k.schedule.idle(6.0);
    EXPECT_EQ(k.copy()->buffers.cell(2, 3, 4), 1) << "not before the interval";
    k.schedule.idle(7.0);
    EXPECT_EQ(k.schedule.lastError(), 0);
    EXPECT_EQ(k.copy()->buffers.cell(2, 3, 4), 2);
}

}  // namespace
}  // namespace tessaro
