#include "device/headless/headless_frontend.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "device/screen_device.h"

namespace tessaro {
namespace {

TEST(HeadlessFrontend, KeysIdlePollsClockAndShift) {
    HeadlessFrontend f(parseKeyScript("a wait:90 idle:2 Shift+Up b wait:86400"));
    Framebuffer fb;
    EXPECT_DOUBLE_EQ(f.secondsToday(), 36000);
    EXPECT_EQ(f.pollInput(fb).key, "a");
    EXPECT_FALSE(f.shiftHeld());
    EXPECT_EQ(f.pollInput(fb).key, "");
    EXPECT_DOUBLE_EQ(f.secondsToday(), 36090);
    EXPECT_EQ(f.pollInput(fb).key, "");
    EXPECT_EQ(f.pollInput(fb).key, std::string("\0H", 2));
    EXPECT_TRUE(f.shiftHeld()) << "Shift is held while its key is handled";
    EXPECT_EQ(f.pollInput(fb).key, "b");
    EXPECT_FALSE(f.shiftHeld());
    EXPECT_THROW(f.pollInput(fb), ScriptEnded);
    EXPECT_DOUBLE_EQ(f.secondsToday(), 36090) << "a whole day later the clock reads the same";
    EXPECT_THROW(f.pollInput(fb), ScriptEnded);
}

TEST(HeadlessFrontend, ClockPassesMidnight) {
    HeadlessFrontend f(parseKeyScript("wait:50430 x"));
    Framebuffer fb;
    f.pollInput(fb);
    EXPECT_DOUBLE_EQ(f.secondsToday(), 30);
}

TEST(HeadlessFrontend, ShotsWriteTheScreenAtTheNextPoll) {
    const auto dir = std::filesystem::temp_directory_path() / ("tessaro_shot_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string png = (dir / "s.png").string(), txt = (dir / "s.txt").string();
    HeadlessFrontend f(parseKeyScript("shot:" + png + " shot:" + txt + " x"));
    ScreenDevice s(f);
    f.attach(s);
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
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tessaro
