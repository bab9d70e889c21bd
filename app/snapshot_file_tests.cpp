#include "app/snapshot_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <random>
#include <stdexcept>
#include <string>

#include "device/headless/headless_frontend.h"
#include "device/screen_device.h"
#include "tests/support/device/faulty_file_system.h"
#include "tests/support/device/file_fixtures.h"

// Counts the blocks taken from operator new and not yet given back, so that a
// test can see what a failed write leaves behind. Replacing these two replaces
// them for the whole test program; the other forms forward to them.
namespace {
std::atomic<long> liveBlocks{0};
}

[[gnu::noinline]] void* operator new(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (!block) throw std::bad_alloc();
    ++liveBlocks;
    return block;
}

[[gnu::noinline]] void operator delete(void* block) noexcept {
    if (!block) return;
    --liveBlocks;
    std::free(block);
}

[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept {
    ::operator delete(block);
}

namespace tessaro {
namespace {

// A shot step of a key script writes the screen at the next poll, as the
// program hands it over: the text screen as text, the graphics screen as PNG.
TEST(Snapshot, ShotsWriteTheScreenAtTheNextPoll) {
    testing::TempDir dir;
    const std::string png = (dir.path() / "s.png").string(), txt = (dir.path() / "s.txt").string();
    HeadlessFrontend f(parseKeyScript("shot:" + png + " shot:" + txt + " x"));
    ScreenDevice s(f);
    f.attach(s);
    f.onShot([](const std::string& path, const ScreenDevice& screen) { writeSnapshot(screen, path); });
    s.setMode(0);
    s.printText("Hello \xC4");
    s.setMode(13);
    s.setPixel(3, 4, 200);
    EXPECT_EQ(s.pollKey(), "x");

    std::ifstream text(txt);
    std::string first;
    std::getline(text, first);
    EXPECT_EQ(first, "Hello ─") << "a graphics mode leaves the text screen as it was";
    std::ifstream pngFile(png, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(pngFile)), {});
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
}

// libpng reports a failed write by a longjmp; nothing made before it may be
// left behind when the write fails.
TEST(Snapshot, AFailedPngWriteLeavesNothingBehind) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    HeadlessFrontend frontend{KeyScript{}};
    ScreenDevice screen(frontend);
    screen.setMode(12);
    // Noise does not compress: far more than stdio holds, so that the
    // failure reaches libpng while it writes the rows.
    std::minstd_rand noise(1);
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) screen.setPixel(x, y, static_cast<int>(noise() % 16));
    const long before = liveBlocks;
    bool refused = false;
    try {
        writeSnapshot(screen, "/dev/full");
    } catch (const std::runtime_error&) {
        refused = true;
    }
    EXPECT_TRUE(refused);
    EXPECT_EQ(liveBlocks - before, 0) << "blocks left behind";
}

// A snapshot cut short by a failing disk, at any call, leaves the old
// snapshot whole and nothing else in the folder.
TEST(Snapshot, AFailingDiskLeavesTheOldSnapshotWhole) {
    HeadlessFrontend frontend{KeyScript{}};
    ScreenDevice screen(frontend);
    screen.setMode(12);
    screen.fillBox(10, 10, 300, 200, 9);
    for (const std::string name : {"shot.png", "shot.txt"}) {
        for (const testing::Call call : {testing::Call::Open,
                                         testing::Call::Write,
                                         testing::Call::Sync,
                                         testing::Call::Close,
                                         testing::Call::Rename}) {
            SCOPED_TRACE(name + ", " + testing::callName(call));
            testing::TempDir dir;
            testing::make(dir.path(), {{name, "the old snapshot"}});
            testing::FaultyFileSystem fs;
            fs.failAt(call, 1, ENOSPC);
            EXPECT_THROW(writeSnapshot(screen, (dir.path() / name).string(), fs), std::runtime_error);
            EXPECT_EQ(testing::listing(dir.path()), (testing::Listing{{name, "the old snapshot"}}));
        }
    }
}

}  // namespace
}  // namespace tessaro
