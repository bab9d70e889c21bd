#include "ui/color_picker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "context/editor_context.h"
#include "device/framebuffer.h"
#include "device/screen_device.h"
#include "model/screen_profile.h"
#include "tests/support/box_screen.h"
#include "tests/support/device/recording_frontend.h"
#include "tests/support/scripted_editor.h"

namespace tessaro {
namespace {

using testing::BoxScreen;
using testing::DrawStep;
using testing::Picture;
using testing::RecordingFrontend;
using testing::ScriptedEditor;

std::string repeated(const std::string& key, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += key + " ";
    return s;
}

Picture pictureOf(const Framebuffer& fb) {
    Picture p{fb.width(), fb.height(), {}};
    for (int y = 0; y < fb.height(); ++y) p.pixels.insert(p.pixels.end(), fb.row(y), fb.row(y) + fb.width());
    return p;
}

// The colour of a rectangle's outline when all of it has one, else -1.
int outlineColour(const Framebuffer& fb, const Rect& r) {
    std::set<int> colours;
    for (int x = r.x0; x <= r.x1; ++x) colours.insert({fb.at(x, r.y0), fb.at(x, r.y1)});
    for (int y = r.y0; y <= r.y1; ++y) colours.insert({fb.at(r.x0, y), fb.at(r.x1, y)});
    return colours.size() == 1 ? *colours.begin() : -1;
}

// The colour of a filled rectangle when all of it has one, else -1.
int fillColour(const Framebuffer& fb, const Rect& r) {
    std::set<int> colours;
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x) colours.insert(fb.at(x, y));
    return colours.size() == 1 ? *colours.begin() : -1;
}

// What each screen shows, worked out by hand from the design-screen
// geometry (halves to even).
struct PickerGeometry {
    int mode;
    int cols, rows;
    int left, top;  // the grid's top-left corner
    Rect frame;
    int titleX, titleY, titleSize;
    Rect sample;
};

const PickerGeometry kGeometries[] = {
    {12, 16, 1, 240, 238, {230, 208, 410, 263}, 250, 218, 4, {240, 253, 250, 258}},
    {9, 16, 1, 240, 172, {230, 142, 410, 197}, 250, 152, 4, {240, 187, 250, 192}},
    {8, 16, 1, 240, 98, {230, 68, 410, 123}, 250, 78, 4, {240, 113, 250, 118}},
    {7, 16, 1, 80, 98, {70, 68, 250, 123}, 118, 78, 2, {80, 113, 90, 118}},
    {1, 4, 1, 140, 98, {130, 68, 190, 123}, 132, 78, 1, {140, 113, 150, 118}},
    {13, 16, 16, 80, 60, {70, 30, 250, 160}, 118, 40, 2, {80, 150, 90, 155}},
};

Rect swatchOf(const PickerGeometry& g, int c, int r) {
    return Rect{g.left + 10 * (c - 1), g.top + 5 * (r - 1), g.left + 10 * c, g.top + 5 * r};
}

// The frame, title, swatches and sample compared pixel for pixel with a
// picture drawn step by step, at the poll after two Rights and an empty poll:
// by then the sample shows colour 2 and no outline has blinked yet. Outside
// the frame the editing view stays as it was.
TEST(ColorPicker, DrawsFrameTitleSwatchesAndSampleOnEveryScreen) {
    for (const PickerGeometry& g : kGeometries) {
        SCOPED_TRACE("mode " + std::to_string(g.mode));
        ScriptedEditor e("Right Right idle:1 Enter");
        e.frontend.keepPolls = true;
        e.open(static_cast<int16_t>(g.mode));
        const Picture view = e.picture();

        EXPECT_EQ(colorPicker(e.ed.target(), 9), 2);
        ASSERT_EQ(e.frontend.polls.size(), 4u);
        const Picture shown = pictureOf(e.frontend.polls[3]);

        std::vector<DrawStep> steps{testing::fillStep(g.frame.x0, g.frame.y0, g.frame.x1, g.frame.y1, 0),
                                    testing::boxStep(g.frame.x0, g.frame.y0, g.frame.x1, g.frame.y1, 15),
                                    testing::textStep(g.titleX, g.titleY, "Select color :", g.titleSize, 15)};
        for (int r = 1; r <= g.rows; ++r) {
            for (int c = 1; c <= g.cols; ++c) {
                const Rect s = swatchOf(g, c, r);
                steps.push_back(testing::fillStep(s.x0, s.y0, s.x1, s.y1, (r - 1) * g.cols + c - 1));
                steps.push_back(testing::boxStep(s.x0, s.y0, s.x1, s.y1, 15));
            }
        }
        steps.push_back(testing::fillStep(g.sample.x0, g.sample.y0, g.sample.x1, g.sample.y1, 2));
        EXPECT_TRUE(testing::sameIn(shown, testing::expectedPicture(e.ed.profile.screenMode, steps), g.frame));

        const int w = view.width, h = view.height;
        const Rect outside[] = {{0, 0, w - 1, g.frame.y0 - 1},
                                {0, g.frame.y1 + 1, w - 1, h - 1},
                                {0, g.frame.y0, g.frame.x0 - 1, g.frame.y1},
                                {g.frame.x1 + 1, g.frame.y0, w - 1, g.frame.y1}};
        for (const Rect& area : outside) EXPECT_TRUE(testing::sameIn(shown, view, area));
        EXPECT_TRUE(testing::samePicture(e.picture(), view));
    }
}

// Every case in every listed mode over a patterned screen: the result, no
// key read past Enter or Esc, and every pixel as before the call.
TEST(ColorPicker, ChoosesByTheArrowKeysAndPutsTheScreenBack) {
    struct Case {
        std::string script;
        std::vector<int> modes;
        int16_t result;  // the colour passed in is 9
        std::set<long> closeKeys = {};
    };
    const std::vector<Case> cases{
        {"Enter", {12, 9, 8, 7, 1, 13}, 0},
        {"Esc", {12, 1, 13}, 9},
        {"Right Right Esc", {12, 1, 13}, 9},
        {"Down Right Esc", {13}, 9},
        {"Right Right Esc", {12, 13}, 9, {2}},  // the window closed: cancelled like Esc
        {repeated("Right", 15) + "Enter", {12, 9, 8, 7}, 15},
        {repeated("Right", 16) + "Enter", {12, 7}, 15},
        {"Right Up Down Down Up Enter", {12, 7, 1}, 1},
        {"Left Enter", {12, 1, 13}, 0},
        {"Up Enter", {13}, 0},
        {"Right Right Right Left Enter", {12, 1, 13}, 2},
        {repeated("Right", 5) + "Enter", {1}, 3},
        {"Down Right Enter", {13}, 17},
        {"Down Down Up Enter", {13}, 16},
        {repeated("Down", 15) + repeated("Right", 15) + "Enter", {13}, 255},
        {repeated("Down", 16) + repeated("Right", 16) + "Enter", {13}, 255},
        {repeated("Down", 15) + "Enter", {13}, 240},
        {"x Space Tab Backspace F1 Home PgDn Ctrl+A Right Enter", {12, 13}, 1},
        {"idle:3 Right idle:20 Down idle:2 Enter", {13}, 17},
    };
    for (const Case& c : cases) {
        for (int mode : c.modes) {
            SCOPED_TRACE("'" + c.script + "' in mode " + std::to_string(mode));
            RecordingFrontend frontend(c.script + " z");
            frontend.closeKeys = c.closeKeys;
            BoxScreen b(frontend, mode);
            EXPECT_EQ(colorPicker(b.ed.target(), 9), c.result);
            EXPECT_EQ(b.screen.pollKey(), "z");
            EXPECT_EQ(b.pixels(), b.before);
        }
    }
}

// The selected swatch's outline at every poll. The first poll of a wait
// and the one after it still see the normal outline, since each blink is
// drawn after its poll; then the colours run up to 15 and round to 0. The
// blink counter starts at the number of swatches and goes on across waits,
// so after the Right the second swatch blinks on from where the first left
// off (one blink, drawn as the Right came, is never seen). The sample takes
// the new colour right after the first poll of the step.
TEST(ColorPicker, SelectedOutlineBlinksOnePollAStepAcrossWaits) {
    struct Case {
        int mode;
        std::vector<int> first;   // polls 0 to 12, the last bringing Right
        std::vector<int> second;  // polls 13 to 16, the last bringing Enter
    };
    const Case cases[] = {
        {12, {15, 15, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {15, 15, 12, 13}},
        {1, {15, 15, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {15, 15, 1, 2}},
        {13, {15, 15, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {15, 15, 12, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        const PickerGeometry& g = *std::find_if(
            std::begin(kGeometries), std::end(kGeometries), [&](const PickerGeometry& p) { return p.mode == c.mode; });
        ScriptedEditor e("idle:12 Right idle:3 Enter");
        e.open(static_cast<int16_t>(c.mode));
        std::vector<int> first, second, sample;
        e.frontend.onPoll = [&](const Framebuffer& fb) {
            sample.push_back(fillColour(fb, g.sample));
            if (first.size() < c.first.size()) first.push_back(outlineColour(fb, swatchOf(g, 1, 1)));
            else second.push_back(outlineColour(fb, swatchOf(g, 2, 1)));
        };
        EXPECT_EQ(colorPicker(e.ed.target(), 9), 1);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
        std::vector<int> expectedSample(14, 0);
        expectedSample.insert(expectedSample.end(), 3, 1);
        EXPECT_EQ(sample, expectedSample);
    }
}

}  // namespace
}  // namespace tessaro
