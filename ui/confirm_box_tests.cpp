#include "ui/confirm_box.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "context/editor_context.h"
#include "device/frontend.h"
#include "device/headless/headless_frontend.h"
#include "device/screen_device.h"
#include "model/screen_profile.h"
#include "tests/support/box_screen.h"
#include "tests/support/device/recording_frontend.h"

namespace tessaro {
namespace {

using testing::BoxScreen;
using testing::RecordingFrontend;

TEST(ConfirmBox, AnswersByTheKeysPressed) {
    struct Case {
        const char* script;
        bool answer;
    };
    const Case cases[] = {
        {"Enter", true},
        {"Esc", false},
        {"Right Enter", false},
        {"Left Enter", false},  // Left wraps from Ok to Cancel
        {"Right Right Enter", true},
        {"Left Left Enter", true},
        {"Right Left Enter", true},
        {"Right Esc", false},
        {"Up Down x F1 Enter", true},
        {"Right Up Down x F1 Enter", false},
        {"Space Tab Backspace Home Ctrl+A 1 Enter", true},
        {"idle:3 Enter", true},
    };
    for (const Case& c : cases) {
        for (int mode : {12, 7}) {
            SCOPED_TRACE(std::string(c.script) + " in mode " + std::to_string(mode));
            HeadlessFrontend frontend(parseKeyScript(std::string(c.script) + " z"));
            BoxScreen b(frontend, mode);
            EXPECT_EQ(confirmBox(b.ed.target(), "Save image ? "), c.answer);
            EXPECT_EQ(b.screen.pollKey(), "z");  // the box reads no key past Enter or Esc
            EXPECT_EQ(b.pixels(), b.before);
        }
    }
}

// Mode 12's box: Ok spans 210..298, Cancel 338..426, both rows 240..276.
TEST(ConfirmBox, APressOnAButtonAnswersWithItAndAPressBesideThemDoesNothing) {
    struct Case {
        const char* script;
        bool answer;
    };
    const Case cases[] = {
        {"press:210,240", true},
        {"press:298,276", true},
        {"press:426,276", false},
        {"press:338,240", false},
        {"Right press:298,276", true},  // the click, not the selection, answers
        {"press:299,255 press:209,240 press:250,277 press:250,239 move:250,250 release:250,250 rightpress:0,0 Enter",
         true},
        {"press:427,250 press:337,250 Right Enter", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        HeadlessFrontend frontend(parseKeyScript(std::string(c.script) + " z"));
        BoxScreen b(frontend, 12);
        EXPECT_EQ(confirmBox(b.ed.target(), "QUIT to DOS ?"), c.answer);
        EXPECT_EQ(b.screen.pollKey(), "z");
        EXPECT_EQ(b.pixels(), b.before);
    }
}

TEST(ConfirmBox, ClosingTheWindowCancelsUnlessItAnswersOk) {
    struct Case {
        const char* keys;
        std::set<long> closeKeys;  // which of the keys stand for a window close
        CloseAnswer onClose;
        bool answer;
    };
    const Case cases[] = {
        {"Esc", {0}, CloseAnswer::Ok, true},
        {"Right Esc", {1}, CloseAnswer::Ok, true},
        {"Esc", {0}, CloseAnswer::Cancel, false},
        {"Esc", {}, CloseAnswer::Ok, false},
        {"Right Enter", {}, CloseAnswer::Ok, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + (c.closeKeys.empty() ? "" : ", the last a close"));
        RecordingFrontend frontend(c.keys);
        frontend.closeKeys = c.closeKeys;
        BoxScreen b(frontend, 12);
        EXPECT_EQ(confirmBox(b.ed.target(), "QUIT to DOS ?", c.onClose), c.answer);
        EXPECT_EQ(b.pixels(), b.before);
    }
}

// The prompt casts its shadow as the caller's labels do (the buttons decide
// their own). Over the black box a shadow is invisible, so the prompt here
// overhangs the box of a 320-pixel mode: its "A" starts at x = 49, y = 92,
// and the foot of the shadow of its right leg lies at (55, 98).
TEST(ConfirmBox, PromptShadowFollowsTheTarget) {
    for (bool shadow : {false, true}) {
        SCOPED_TRACE(shadow ? "shadow on" : "shadow off");
        RecordingFrontend frontend("Enter");
        frontend.keepPolls = true;
        BoxScreen b(frontend, 7);
        b.ed.state.shadowText = shadow;
        EXPECT_TRUE(confirmBox(b.ed.target(), "A QUESTION FAR TOO LONG FOR THE BOX ?"));
        const Framebuffer& fb = frontend.polls.at(0);
        EXPECT_EQ(fb.at(53, 96), 15);
        const int under = b.before[static_cast<size_t>(98) * b.screen.width() + 55];
        ASSERT_NE(under, 0);
        EXPECT_EQ(fb.at(55, 98), shadow ? 0 : under);
        EXPECT_EQ(b.pixels(), b.before);
    }
}

struct Corners {
    int x1, y1, x2, y2;
};

// The box, the prompt and the buttons where each screen puts them, read at
// the moment the box waits for its first key (Ok selected) and its second
// (after Right, Cancel selected).
TEST(ConfirmBox, GeometryOfEachScreen) {
    struct Case {
        int mode;
        Corners box;
        int promptY;
        Corners ok, cancel;
        int labelY;
        int promptX, okX, cancelX;  // where the centred texts start
    };
    const Case cases[] = {
        {12, {170, 192, 470, 288}, 221, {210, 240, 298, 276}, {338, 240, 426, 276}, 252, 310, 244, 352},
        {9, {170, 140, 470, 210}, 161, {210, 175, 298, 201}, {338, 175, 426, 201}, 184, 310, 244, 352},
        {8, {170, 80, 470, 120}, 92, {210, 100, 298, 115}, {338, 100, 426, 115}, 105, 310, 244, 352},
        {7, {65, 80, 255, 120}, 92, {95, 100, 144, 115}, {174, 100, 223, 115}, 105, 154, 114, 180},
        {13, {65, 80, 255, 120}, 92, {95, 100, 144, 115}, {174, 100, 223, 115}, 105, 154, 114, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        RecordingFrontend frontend("Right Esc");
        frontend.keepPolls = true;
        BoxScreen b(frontend, c.mode);
        const int size = 2 * b.ed.profile.scaleX;
        const auto under = [&](int x, int y) { return b.before[static_cast<size_t>(y) * b.screen.width() + x]; };
        EXPECT_FALSE(confirmBox(b.ed.target(), "DD"));
        ASSERT_EQ(frontend.polls.size(), 2u);
        EXPECT_EQ(b.pixels(), b.before);

        for (int poll = 0; poll < 2; ++poll) {
            SCOPED_TRACE(poll == 0 ? "Ok selected" : "Cancel selected");
            const Framebuffer& fb = frontend.polls[poll];
            const Corners& box = c.box;
            for (auto [x, y] : {std::pair{box.x1, box.y1}, {box.x2, box.y1}, {box.x1, box.y2}, {box.x2, box.y2}})
                EXPECT_EQ(fb.at(x, y), 15) << x << "," << y;
            EXPECT_EQ(fb.at(box.x1 + 1, box.y1 + 1), 0);
            EXPECT_EQ(fb.at(box.x2 - 1, box.y2 - 1), 0);
            EXPECT_EQ(fb.at(box.x1 - 1, box.y1), under(box.x1 - 1, box.y1));
            EXPECT_EQ(fb.at(box.x2 + 1, box.y2 + 1), under(box.x2 + 1, box.y2 + 1));
            EXPECT_EQ(fb.at(box.x1, box.y1 - 1), under(box.x1, box.y1 - 1));

            EXPECT_EQ(fb.at(c.promptX, c.promptY), 15);
            EXPECT_EQ(fb.at(c.promptX, c.promptY - 1), 0);
            EXPECT_EQ(fb.at(c.promptX - 1, c.promptY), 0);

            const bool okSelected = poll == 0;
            const Corners& selected = okSelected ? c.ok : c.cancel;
            const Corners& other = okSelected ? c.cancel : c.ok;
            for (const Corners* button : {&selected, &other}) {
                const int frame = button == &selected ? 15 : 11, fill = button == &selected ? 7 : 3;
                EXPECT_EQ(fb.at(button->x1, button->y1), frame);
                EXPECT_EQ(fb.at(button->x2, button->y2), frame);
                EXPECT_EQ(fb.at(button->x1 + 1, button->y1 + 1), fill);
                EXPECT_EQ(fb.at(button->x2 - 1, button->y2 - 1), fill);
                EXPECT_EQ(fb.at(button->x1 - 1, button->y1), 0);
                EXPECT_EQ(fb.at(button->x2 + 1, button->y2), 0);
                EXPECT_EQ(fb.at(button->x1, button->y1 - 1), 0);
                EXPECT_EQ(fb.at(button->x1, button->y2 + 1), 0);
            }

            // "O" and "C" both have their top-left pixel lit; only the
            // selected label casts a shadow, seen at the lower right of "O"
            // and the lower left of "C".
            const int okColour = okSelected ? 15 : 11, cancelColour = okSelected ? 11 : 15;
            EXPECT_EQ(fb.at(c.okX, c.labelY), okColour);
            EXPECT_EQ(fb.at(c.okX, c.labelY - 1), okSelected ? 7 : 3);
            EXPECT_EQ(fb.at(c.cancelX, c.labelY), cancelColour);
            EXPECT_EQ(fb.at(c.cancelX, c.labelY - 1), okSelected ? 3 : 7);
            const bool okShadow = fb.at(c.okX + size + 2, c.labelY + 2 * size + 2) == 0;
            const bool cancelShadow = fb.at(c.cancelX + 2, c.labelY + 2 * size + 2) == 0;
            EXPECT_EQ(okShadow, okSelected);
            EXPECT_EQ(cancelShadow, !okSelected);
        }
    }
}

// A prompt wider than the box is drawn across its edges, and the screen
// under the overhang comes back as well.
TEST(ConfirmBox, RestoresTheScreenUnderAnOverhangingPrompt) {
    const std::string prompt = "A QUESTION FAR TOO LONG FOR THE BOX ?";
    for (int mode : {7, 12, 13}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        RecordingFrontend frontend("Right Enter");
        frontend.keepPolls = true;
        BoxScreen b(frontend, mode);
        EXPECT_FALSE(confirmBox(b.ed.target(), prompt));
        EXPECT_EQ(b.pixels(), b.before);

        const int size = 2 * b.ed.profile.scaleX, w = b.ed.profile.screenWidth;
        const int start = w / 2 - (size + 1) * static_cast<int>(prompt.size());
        const int apexX = start + size, promptY = mode == 12 ? 221 : 92;
        ASSERT_LT(apexX, w == 640 ? 170 : 65);
        EXPECT_EQ(frontend.polls[0].at(apexX, promptY), 15);
    }
}

}  // namespace
}  // namespace tessaro
