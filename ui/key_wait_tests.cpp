/*
 * Feeds scripted input to the waits and then polls once more, to show that exactly one event was
 * taken and the next is still there.
 */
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
    // The length is given because F1 starts with a NUL, at which a plain literal would end.
    EXPECT_EQ(nextKey(screen), std::string("\0;", 2));
    EXPECT_EQ(nextKey(screen), "\x03");
    EXPECT_EQ(screen.pollKey(), "z");
}

TEST(KeyWait, WaitKeyOrPressPollsPastEmptyPollsAndConsumesOneKey) {
    HeadlessFrontend frontend(parseKeyScript("idle:4 q z"));
    ScreenDevice screen(frontend);
    waitKeyOrPress(screen);
    EXPECT_EQ(screen.pollKey(), "z");
}

TEST(KeyWait, NextKeyOrPressPassesMovesAndReleasesAndGivesAPressOrAKey) {
    HeadlessFrontend frontend(parseKeyScript("move:3,4 release:1,1 idle:2 rightpress:7,8 move:0,0 q"));
    ScreenDevice screen(frontend);
    // The move, the release and the idle polls before the right press are passed over.
    const InputEvent press = nextKeyOrPress(screen);
    ASSERT_TRUE(press.isPress());
    EXPECT_EQ(*press.pointer, (PointerEvent{PointerAction::Press, PointerButton::Right, 7, 8}));
    EXPECT_EQ(nextKeyOrPress(screen).key, "q");
}

TEST(KeyWait, NextKeyTakesNoPointerEventForAKey) {
    HeadlessFrontend frontend(parseKeyScript("press:5,5 release:5,5 q z"));
    ScreenDevice screen(frontend);
    // Both pointer events are dropped here, not kept for a later poll.
    EXPECT_EQ(nextKey(screen), "q");
    EXPECT_EQ(screen.pollKey(), "z");
}

}  // namespace
}  // namespace tessaro
