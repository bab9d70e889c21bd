#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "context/editor_context.h"
#include "device/framebuffer.h"
#include "device/headless/headless_frontend.h"
#include "device/headless/key_script.h"
#include "device/screen_device.h"
#include "editor/main_loop.h"
#include "editor/run_editor.h"
#include "tests/support/device/recording_frontend.h"
#include "ui/setup_screen.h"
#include "ui/stroke_font.h"

namespace tessaro::testing {

// A copy of the graphics screen, kept to compare with a later one.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;

    int at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool operator==(const Picture&) const = default;
};

inline Picture pictureOf(const ScreenDevice& screen) {
    const Framebuffer& fb = screen.framebuffer();
    Picture p{fb.width(), fb.height(), {}};
    for (int y = 0; y < fb.height(); ++y) p.pixels.insert(p.pixels.end(), fb.row(y), fb.row(y) + fb.width());
    return p;
}

// Where two pictures of one size differ within area: nothing when they agree,
// else the number of differing pixels, the first of them and the rectangle
// around them, for a failure message a reader can act on.
inline ::testing::AssertionResult sameIn(const Picture& actual, const Picture& expected, Rect area) {
    if (actual.width != expected.width || actual.height != expected.height)
        return ::testing::AssertionFailure() << "pictures of different sizes";
    Rect diff;
    long count = 0;
    int firstX = 0, firstY = 0, firstActual = 0, firstExpected = 0;
    for (int y = area.y0; y <= area.y1; ++y) {
        for (int x = area.x0; x <= area.x1; ++x) {
            if (actual.at(x, y) == expected.at(x, y)) continue;
            if (count++ == 0) {
                firstX = x, firstY = y, firstActual = actual.at(x, y), firstExpected = expected.at(x, y);
                diff = {x, y, x, y};
            }
            diff = {std::min(diff.x0, x), std::min(diff.y0, y), std::max(diff.x1, x), std::max(diff.y1, y)};
        }
    }
    if (count == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << count << " pixels differ in (" << diff.x0 << "," << diff.y0 << ")-("
                                         << diff.x1 << "," << diff.y1 << "); first at (" << firstX << "," << firstY
                                         << "): " << firstActual << " instead of " << firstExpected;
}

inline ::testing::AssertionResult samePicture(const Picture& actual, const Picture& expected) {
    return sameIn(actual, expected, Rect{0, 0, actual.width - 1, actual.height - 1});
}

// An editor on the headless device with its keys from a key script:
// `ScriptedEditor e("Enter Right"); e.run();` starts the editor as the
// program does and runs it until the script is used up.
struct ScriptedEditor {
    explicit ScriptedEditor(const std::string& script = "") : frontend(script), screen(frontend), ed(screen) {
        frontend.keepShotsOf(screen);
    }

    // Whether run() plays the title screen first; the tests of editing start
    // without it, as --no-title does.
    enum class Title { Skipped, Shown };

    // The whole program from the start-up with the mode digits of this
    // command tail; true when it ended through the exit screen rather than by
    // running out of keys.
    bool run(const std::string& commandTail = "", Title title = Title::Skipped) {
        StartOptions options;
        // The mode digits are every digit of the tail, in order, as the
        // program's command line reads them (app/'s tests hold that reading).
        std::copy_if(commandTail.begin(), commandTail.end(), std::back_inserter(options.modeDigits), [](char c) {
            return c >= '0' && c <= '9';
        });
        options.noTitle = title == Title::Skipped;
        return untilTheScriptEnds([&] { runEditor(ed, options); });
    }

    // The editing view of a mode as the start-up leaves it, without entering
    // the main loop, so that a test can change the editor before its keys run.
    void open(int16_t mode = 12) {
        ed.profile.requestedMode = mode;
        setupScreen(ed, ed.profile.requestedMode);
        restartEditing(ed);
    }

    // The main loop until the script is used up; true when it ended through
    // the exit screen.
    bool loop() {
        return untilTheScriptEnds([&] { mainLoop(ed); });
    }

    // The same under the error trap, as the program edits.
    bool loopWithTrap() {
        return untilTheScriptEnds([&] { editUnderTrap(ed); });
    }

    // Runs part of the program; false when it stopped because the script
    // was used up.
    template <typename Part>
    static bool untilTheScriptEnds(Part part) {
        try {
            part();
            return true;
        } catch (const ScriptEnded&) {
            return false;
        }
    }

    int pixel(int x, int y) const { return screen.getPixel(x, y); }
    Picture picture() const { return pictureOf(screen); }
    std::string textLine(int row) const { return screen.textScreen().lineUtf8(row); }

    RecordingFrontend frontend;
    ScreenDevice screen;
    EditorContext ed;
};

// One drawing step of an expected picture.
struct DrawStep {
    enum class Kind { FillBox, Line, Box, Text } kind;
    Rect r;  // corners inclusive; for text, the start point in x0, y0
    int colour;
    std::string text = {};
    int size = 0;
};

inline DrawStep fillStep(int x0, int y0, int x1, int y1, int colour) {
    return {DrawStep::Kind::FillBox, {x0, y0, x1, y1}, colour};
}
inline DrawStep lineStep(int x0, int y0, int x1, int y1, int colour) {
    return {DrawStep::Kind::Line, {x0, y0, x1, y1}, colour};
}
inline DrawStep boxStep(int x0, int y0, int x1, int y1, int colour) {
    return {DrawStep::Kind::Box, {x0, y0, x1, y1}, colour};
}
// A label of the stroke font with the black shadow the editor's labels have.
inline DrawStep textStep(int x, int y, const std::string& text, int size, int colour) {
    return {DrawStep::Kind::Text, {x, y, x, y}, colour, text, size};
}

// The picture of an area as the editor must draw it, drawn step by step in
// the given order on a blank screen of the mode with integer coordinates.
// Compared with the editor's screen over that area, it checks every pixel
// there, not a few samples.
inline Picture expectedPicture(int mode, const std::vector<DrawStep>& steps) {
    ScriptedEditor e;
    e.screen.setMode(mode);
    for (const DrawStep& d : steps) {
        switch (d.kind) {
        case DrawStep::Kind::FillBox: e.screen.fillBox(d.r.x0, d.r.y0, d.r.x1, d.r.y1, d.colour); break;
        case DrawStep::Kind::Line: e.screen.drawLine(d.r.x0, d.r.y0, d.r.x1, d.r.y1, d.colour); break;
        case DrawStep::Kind::Box: e.screen.drawBox(d.r.x0, d.r.y0, d.r.x1, d.r.y1, d.colour); break;
        case DrawStep::Kind::Text: drawText(e.screen, d.r.x0, d.r.y0, d.text, {d.size, d.colour, true}); break;
        }
    }
    return e.picture();
}

}  // namespace tessaro::testing
