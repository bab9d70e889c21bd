#include "ui/key_wait.h"

#include <gtest/gtest.h>

#include <string>

#include "device/headless/headless_frontend.h"
#include "device/headless/key_script.h"
#include "device/screen_device.h"

namespace tessaro {
namespace {

TEST(KeyWait, NextKeyPollsPastEmptyPollsAndGivesOneKeyWhole) {
    HeadlessFrontend frontend(parseKeyScript("idle:3 F1 idle:2 Ctrl+C z"));
    ScreenDevice screen(frontend);
    EXPECT_EQ(nextKey(screen), std::string("\0;", 2));
    EXPECT_EQ(nextKey(screen), "\x03");
    EXPECT_EQ(screen.pollKey(), "z");
}

TEST(KeyWait, WaitAnyKeyPollsPastEmptyPollsAndConsumesOneKey) {
    HeadlessFrontend frontend(parseKeyScript("idle:4 q z"));
    ScreenDevice screen(frontend);
    waitAnyKey(screen);
    EXPECT_EQ(screen.pollKey(), "z");
}

}  // namespace
}  // namespace tessaro
