/*
 * Runs messageBox on scripted screens and checks which key or press ends it, which pixels it draws
 * and that the screen comes back afterwards. BoxScreen supplies the editor, the screen and, in
 * before, the pixels to compare with. The box is gone once messageBox returns, so its look is read
 * from the framebuffers that RecordingFrontend keeps at each poll.
 */
#include "ui/message_box.h"

#include <gtest/gtest.h>

#include <cstdint>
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

// The z added to each script is a marker: when it is the next key polled after the box has closed,
// the box took the key that ended it and nothing behind it.
TEST(MessageBox, ReturnsOnAnyKeyAndConsumesIt) {
    for (const char* script : {"Enter", "Esc", "x", "F1", "Left", "Space", "idle:3 Ctrl+C"}) {
        for (int mode : {12, 7}) {
            SCOPED_TRACE(std::string(script) + " in mode " + std::to_string(mode));
            HeadlessFrontend frontend(parseKeyScript(std::string(script) + " z"));
            BoxScreen b(frontend, mode);
            messageBox(b.ed.target(), "Clipboard is empty", MessageForm::Error);
            EXPECT_EQ(b.screen.pollKey(), "z");
            EXPECT_EQ(b.pixels(), b.before);
        }
    }
}

// The box and its text where each screen puts them, in both forms, read
// while the box waits for its key.
// Mode 12's box spans 110..530 by 216..264: a press on it ends it, one
// beside it does nothing.
TEST(MessageBox, EndsOnAPressOnTheBoxOnly) {
    // The edges belong to the box, so presses at 110,216 and 530,264 end it. The third script
    // presses at x = 109, one pixel outside, then drags onto the box and releases; the new press
    // at 300,240 is what ends it. The last script misses by one pixel below, right and above,
    // which leaves q to end it.
    for (const char* script : {"press:110,216",
                               "press:530,264",
                               "press:109,240 move:300,240 release:300,240 press:300,240",
                               "press:300,265 press:531,240 press:300,215 q"}) {
        SCOPED_TRACE(script);
        HeadlessFrontend frontend(parseKeyScript(std::string(script) + " z"));
        BoxScreen b(frontend, 12);
        messageBox(b.ed.target(), "Clipboard is empty", MessageForm::Error);
        EXPECT_EQ(b.screen.pollKey(), "z");
    }
}

TEST(MessageBox, GeometryAndColoursOfEachScreen) {
    struct Case {
        int mode;
        int x1, y1, x2, y2, textY;
        int textX;  // where the centred "D" starts
    };
    // The rows are 90, 98 and 110 of a 200-row design, scaled. Mode 12 multiplies by 2.4, so 98
    // gives 235.2 and the text starts at 235. Mode 9 multiplies by 1.75, and its halves go to the
    // even row: 157.5 becomes 158 and 192.5 becomes 192.
    const Case cases[] = {
        {12, 110, 216, 530, 264, 235, 315},
        {9, 110, 158, 530, 192, 172, 315},
        {8, 110, 90, 530, 110, 98, 315},
        {7, 55, 90, 265, 110, 98, 157},
        {13, 55, 90, 265, 110, 98, 157},
    };
    struct Form {
        MessageForm form;
        int fill, border;
    };
    const Form forms[] = {{MessageForm::Error, 4, 12}, {MessageForm::Information, 1, 9}};
    for (const Case& c : cases) {
        for (const Form& f : forms) {
            for (bool shadow : {true, false}) {
                SCOPED_TRACE("mode " + std::to_string(c.mode) + " border " + std::to_string(f.border) +
                             (shadow ? " shadow" : ""));
                // Two idle polls and the Enter make three polls, each kept as a framebuffer. The
                // count is asserted below before polls[0] is read.
                RecordingFrontend frontend("idle:2 Enter");
                frontend.keepPolls = true;
                BoxScreen b(frontend, c.mode);
                b.ed.state.shadowText = shadow;
                const auto under = [&](int x, int y) {
                    return b.before[static_cast<size_t>(y) * b.screen.width() + x];
                };
                messageBox(b.ed.target(), "D", f.form);
                ASSERT_EQ(frontend.polls.size(), 3u);
                EXPECT_EQ(b.pixels(), b.before);

                // The first poll comes after the drawing is done, so this framebuffer holds the
                // finished box.
                const Framebuffer& fb = frontend.polls[0];
                for (auto [x, y] : {std::pair{c.x1, c.y1}, {c.x2, c.y1}, {c.x1, c.y2}, {c.x2, c.y2}})
                    EXPECT_EQ(fb.at(x, y), f.border) << x << "," << y;
                EXPECT_EQ(fb.at(c.x1 + 1, c.y1 + 1), f.fill);
                EXPECT_EQ(fb.at(c.x2 - 1, c.y2 - 1), f.fill);
                // One pixel beyond the border the screen's own pattern must still show, which
                // fixes the box's outer edges.
                EXPECT_EQ(fb.at(c.x1 - 1, c.y1), under(c.x1 - 1, c.y1));
                EXPECT_EQ(fb.at(c.x2 + 1, c.y2), under(c.x2 + 1, c.y2));
                EXPECT_EQ(fb.at(c.x1, c.y2 + 1), under(c.x1, c.y2 + 1));

                // The text size is 4 on the 640-pixel screens and 2 on the 320-pixel ones. The
                // last two checks read a white pixel of the letter and the one two to the right
                // and two down, which is colour 0 with the shadow on and the fill without it.
                const int size = 2 * b.ed.profile.scaleX;
                EXPECT_EQ(fb.at(c.textX, c.textY), 15);
                EXPECT_EQ(fb.at(c.textX - 1, c.textY), f.fill);
                EXPECT_EQ(fb.at(c.textX, c.textY - 1), f.fill);
                EXPECT_EQ(fb.at(c.textX + 2 * size, c.textY + 2 * size), 15);
                EXPECT_EQ(fb.at(c.textX + 2 * size + 2, c.textY + 2 * size + 2), shadow ? 0 : f.fill);
            }
        }
    }
}

// The error trap's longest message does not fit the box of the 320-pixel
// modes; the screen under the overhang comes back too.
TEST(MessageBox, RestoresTheScreenUnderAnOverhangingText) {
    const std::string text = "Unhandleable error.  Error Number :  52";
    for (int mode : {7, 13, 12}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        RecordingFrontend frontend("x");
        frontend.keepPolls = true;
        BoxScreen b(frontend, mode);
        messageBox(b.ed.target(), text, MessageForm::Error);
        EXPECT_EQ(b.pixels(), b.before);
        if (b.ed.profile.screenWidth == 320) {
            // The text has 39 characters, so it starts at 160 - 117 = 43, 12 pixels left of the
            // box's edge at 55. A white pixel there shows that the text really overhung, without
            // which the restore check would prove less.
            const int start = 160 - 3 * static_cast<int>(text.size());
            ASSERT_LT(start, 55);
            EXPECT_EQ(frontend.polls[0].at(start, 98), 15);  // the U of Unhandleable, outside the box
        }
    }
}

}  // namespace
}  // namespace tessaro
