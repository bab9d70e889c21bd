#pragma once

#include <array>
#include <cstdint>

#include "ui/draw_macro.h"

namespace tessaro {

class ScreenDevice;

// How the title screen ended: Enter, or the window was closed on it (there
// is nothing to lose yet, so the program ends).
enum class TitleEnd { Enter, WindowClosed };

// The start-up show in mode 12: the logo slides in from both sides, is
// filled, the version and the features are written, and sparks play over
// it until Enter. Leaves the picture on the screen and the text colour 15.
TitleEnd showTitleScreen(ScreenDevice& screen);

// The parts of the show, each one step of it.

// The five letters TESRO from the pen's place, the bottom-left corner of
// the T, at the pen's colour and scale; the pen ends where it started.
void drawLogoLetters(ScreenDevice& screen, MacroPen& pen);

// One frame of the slide at position a: the copies at (a, 200) and
// (158 - a, 200) drawn in colour 10, shown, and erased in colour 0.
void titleSlideStep(ScreenDevice& screen, MacroPen& pen, int a);

// The picture the sparks play over: the logo at (65, 200), filled, and the
// texts.
void drawTitlePicture(ScreenDevice& screen, MacroPen& pen);

struct Spark {
    int16_t x = 0, y = 0;
    int16_t colour = 0;
    int16_t dx = 0, dy = 0;
};

// Sparks 1 to count are in flight (sparks[0] is spark 1).
struct SparkFountain {
    static constexpr int kMostSparks = 100;
    static constexpr int16_t kLaunchX = 340, kLaunchY = 160;
    std::array<Spark, kMostSparks> sparks{};
    int count = 0;
};

// Whether a spark at (x, y) is still on the field the sparks fly over, the
// rectangle from (0, 0) to (680, 339).
bool onSparkField(int x, int y);

// One frame of the fountain: every spark in flight is erased and moved, and
// plotted again or, once it had left the field, launched anew; while fewer
// than 100 fly, one more is launched.
void sparkFrame(ScreenDevice& screen, SparkFountain& fountain);

}  // namespace tessaro
