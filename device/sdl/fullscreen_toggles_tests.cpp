/*
 * Runs the press counter against a fake that records requests, and compares the whole list of
 * requested states, so a surplus switch fails as surely as a missing one. The cases show presses
 * cancelling in pairs, a waiting key delaying the change without losing it, and the new state
 * being worked out from the target at the moment of switching.
 */
#include "device/sdl/fullscreen_toggles.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessaro {
namespace {

// Records every switch it is asked for.
class FakeSwitch final : public FullscreenSwitch {
public:
    bool fullscreen() const override { return on; }
    void setFullscreen(bool want) override {
        on = want;
        calls.push_back(want);
    }
    bool on = false;
    std::vector<bool> calls;
};

TEST(FullscreenToggles, PressesAddUpToAtMostOneSwitchAFrame) {
    struct Case {
        const char* name;
        int presses;
        bool startOn;
        std::vector<bool> calls;
    };
    const Case cases[] = {
        {"none", 0, false, {}},
        {"one", 1, false, {true}},
        {"one, from full screen", 1, true, {false}},
        {"two cancel out", 2, false, {}},
        {"three are one", 3, false, {true}},
        {"a burst of 200 cancels out", 200, false, {}},
        {"a burst of 201 is one", 201, true, {false}},
    };
    for (const Case& c : cases) {
        FakeSwitch target;
        target.on = c.startOn;
        FullscreenToggles toggles;
        for (int i = 0; i < c.presses; ++i) toggles.press();
        EXPECT_EQ(toggles.frame(target, false), !c.calls.empty()) << c.name;
        EXPECT_FALSE(toggles.frame(target, false)) << c.name << ": a second frame has nothing left";
        EXPECT_EQ(target.calls, c.calls) << c.name;
    }
}

TEST(FullscreenToggles, AWaitingKeyPutsTheSwitchOffToALaterFrame) {
    FakeSwitch target;
    FullscreenToggles toggles;
    toggles.press();
    EXPECT_FALSE(toggles.frame(target, true));
    EXPECT_FALSE(toggles.frame(target, true));
    EXPECT_TRUE(target.calls.empty());
    // Presses while the key waited still count.
    toggles.press();
    toggles.press();
    // One press before the wait and two during it make three, an odd count, so a single switch to
    // on follows.
    EXPECT_TRUE(toggles.frame(target, false));
    EXPECT_EQ(target.calls, std::vector<bool>{true});
}

TEST(FullscreenToggles, EachSwitchStartsFromTheWindowAsItIsThen) {
    FakeSwitch target;
    FullscreenToggles toggles;
    toggles.press();
    toggles.frame(target, false);
    // Full screen left some other way (the window manager's own key).
    target.on = false;
    toggles.press();
    toggles.frame(target, false);
    // Both requests are for on, because the second reads the state set to off above. A toggle that
    // remembered its own last request would have asked for off.
    EXPECT_EQ(target.calls, (std::vector<bool>{true, true}));
}

}  // namespace
}  // namespace tessaro
