#include "device/headless/headless_frontend.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "device/screen_device.h"

namespace tessaro {
namespace {

// Poll two runs the wait, loads the idle count and returns empty; poll three uses up the second
// idle. The final wait runs just before ScriptEnded is thrown.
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

// 36000 + 50430 = 86430, which is 30 past 86400.
TEST(HeadlessFrontend, ClockPassesMidnight) {
    HeadlessFrontend f(parseKeyScript("wait:50430 x"));
    Framebuffer fb;
    f.pollInput(fb);
    EXPECT_DOUBLE_EQ(f.secondsToday(), 30);
}

// A shot step hands the screen over at the next poll, before the next key,
// with the screen as it is then; the end shot once, when the script runs out.
TEST(HeadlessFrontend, ShotsHandTheScreenOverAtTheNextPoll) {
    struct Shot {
        std::string path;
        int mode;
        std::string firstLine;
        int pixel;
    };
    std::vector<Shot> shots;
    HeadlessFrontend f(parseKeyScript("shot:a.png x shot:b.txt shot:c.png"));
    ScreenDevice s(f);
    f.attach(s);
    f.onShot([&shots](const std::string& path, const ScreenDevice& screen) {
        shots.push_back({path, screen.mode(), screen.textScreen().lineUtf8(1), screen.getPixel(3, 4)});
    });
    f.setEndShot("end.png");
    s.setMode(0);
    s.printText("Hello");
    s.setMode(13);
    s.setPixel(3, 4, 200);
    EXPECT_TRUE(shots.empty()) << "nothing is handed over before the next poll";
    EXPECT_EQ(s.pollKey(), "x");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].path, "a.png");
    EXPECT_EQ(shots[0].mode, 13);
    EXPECT_EQ(shots[0].firstLine, "Hello");
    EXPECT_EQ(shots[0].pixel, 200);
    s.setPixel(3, 4, 7);
    EXPECT_THROW(s.pollKey(), ScriptEnded);
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_EQ(shots[1].path, "b.txt");
    EXPECT_EQ(shots[2].path, "c.png");
    EXPECT_EQ(shots[3].path, "end.png");
    for (size_t i = 1; i < shots.size(); ++i) EXPECT_EQ(shots[i].pixel, 7) << shots[i].path;
    f.writeEndShot();
    EXPECT_EQ(shots.size(), 4u) << "the end shot is handed over once";
}

// A shot step with no one to take it is a fault of the program, not a file
// that could not be written.
TEST(HeadlessFrontend, AShotWithNoTakerIsRefused) {
    HeadlessFrontend f(parseKeyScript("shot:a.png x"));
    ScreenDevice s(f);
    f.attach(s);
    EXPECT_THROW(s.pollKey(), std::logic_error);
}

}  // namespace
}  // namespace tessaro
